#!/usr/bin/env bash
# The example trajectory made in 4 parts with one scene of overlap, by the
# tasks of the Slurm script run here one after the other, and joined: the same
# bytes as one run, with bonds in every scene, with the bond search once and
# in QZ16. The GNU parallel line of the cluster README too, when parallel is
# installed.
# Usage: split_connect_test.sh PATH/TO/qztool
set -u
QZTOOL=$(readlink -f "$1")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$ROOT/examples/lj-melt.dat" "$ROOT/examples/lj-melt.ini" "$ROOT/examples/mask.dat" "$WORK"
failed=0

# check NAME OPTIONS...: one run and four parts with these make options.
check() {
  local name=$1
  shift
  rm -f "$WORK"/*.qz
  "$QZTOOL" make "$WORK/lj-melt.dat" --setup "$WORK/lj-melt.ini" -o "$WORK/one.qz" -q "$@" || {
    echo "FAIL: $name: the single run failed"
    failed=1
    return
  }
  for i in 1 2 3 4; do
    QZTOOL=$QZTOOL SLURM_ARRAY_TASK_COUNT=4 SLURM_ARRAY_TASK_ID=$i SLURM_CPUS_PER_TASK=2 \
      bash "$ROOT/examples/cluster/slurm-make.sh" "$WORK/lj-melt.dat" "$WORK/lj-melt.ini" 20 "$@" || {
      echo "FAIL: $name: part $i failed"
      failed=1
      return
    }
  done
  "$QZTOOL" connect --as-one-run "$WORK"/lj-melt.part-{1,2,3,4}.qz -o "$WORK/joined.qz" -q &&
    cmp "$WORK/one.qz" "$WORK/joined.qz" || {
    echo "FAIL: $name: the joined parts differ from one run"
    failed=1
  }
}

check "bonds in every scene" --set NBond=2000
check "bond search once" --set NBond=2000 --bond-once
check "QZ16, no bonds" --set NBond=0 --qz16

if command -v parallel >/dev/null; then
  rm -f "$WORK"/*.qz
  "$QZTOOL" make "$WORK/lj-melt.dat" --setup "$WORK/lj-melt.ini" --set NBond=2000 -o "$WORK/one.qz" -q
  mkdir -p "$WORK/cluster" && cp "$ROOT/examples/cluster/part-range" "$WORK/cluster"
  line=$(grep -E '^seq 4 \| parallel' "$ROOT/examples/cluster/README.md")
  (cd "$WORK" && PATH=$(dirname "$QZTOOL"):$PATH bash -c "$line") && cmp "$WORK/one.qz" "$WORK/lj-melt.qz" || {
    echo "FAIL: the GNU parallel line of the cluster README"
    failed=1
  }
fi
exit $failed
