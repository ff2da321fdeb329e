#!/usr/bin/env bash
# The cluster recipe end to end: the example trajectory made in parts with one
# scene of overlap, by the Slurm script's own commands run here, and joined.
#  - For a table of Time0 / Dt (steps exact in binary or not), 2 to 5 parts,
#    on 1 and 2 threads: `connect --as-one-run` gives the bytes of one run;
#    plain `connect` (all parts at once, or two at a time) gives one run but
#    for the atom numbers of unused bond records, which a part starts afresh.
#  - Bonds in every scene, the bond search once, QZ16: the same bytes.
#  - slurm-submit.sh with a stand-in sbatch, and the GNU parallel line of the
#    cluster README: the file of one run.
# A check that cannot run says so and why.
# Usage: split_connect_test.sh PATH/TO/qztool
set -u
QZTOOL=$(readlink -f "$1")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLUSTER=$ROOT/examples/cluster
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$ROOT/examples/lj-melt.dat" "$ROOT/examples/lj-melt.ini" "$ROOT/examples/mask.dat" "$WORK"
POS=$WORK/lj-melt.dat
SETUP=$WORK/lj-melt.ini
SCENES=20
source "$(dirname "$0")/lib.sh"

# same_but_unused_atoms A B: equal QZ32 files once the atom numbers of unused
# bond records (colour 255) are set aside.
same_but_unused_atoms() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
def masked(path):
    data = bytearray(open(path, "rb").read())
    mol_type, n_mol, n_bond, n_scene = struct.unpack_from("<4i", data, 32)
    at = 32 + 16 + 64 + 8 * (mol_type if mol_type else n_mol)
    atoms = n_mol * max(mol_type, 1)
    for _ in range(n_scene):
        at += 13 * atoms
        for _ in range(n_bond):
            if data[at] == 255:
                data[at + 1:at + 9] = bytes(8)
            at += 9
    return data
sys.exit(0 if masked(sys.argv[1]) == masked(sys.argv[2]) else 1)
PY
}

# make_parts PARTS THREADS OPTIONS...: the parts lj-melt.part-I.qz, each
# made by the Slurm script as task I of an array of PARTS.
make_parts() {
  local parts=$1 threads=$2 i
  shift 2
  rm -f "$WORK"/lj-melt.part-*.qz
  for ((i = 1; i <= parts; i++)); do
    QZTOOL=$QZTOOL SLURM_ARRAY_TASK_COUNT=$parts SLURM_ARRAY_TASK_ID=$i SLURM_CPUS_PER_TASK=$threads \
      bash "$CLUSTER/slurm-make.sh" "$POS" "$SETUP" "$SCENES" "$@" || return 1
  done
}

parts_of() {
  local i
  for ((i = 1; i <= $1; i++)); do echo "$WORK/lj-melt.part-$i.qz"; done
}

# check_times TIME0 DT PARTS: one run and its parts on 1 and 2 threads.
check_times() {
  local time0=$1 dt=$2 parts=$3 threads
  local options=(--mask --set NBond=2000 --set "Time0=$time0" --set "Dt=$dt")
  local name="Time0 $time0, Dt $dt, $parts parts"
  "$QZTOOL" make "$POS" --setup "$SETUP" -o "$WORK/one.qz" -q "${options[@]}" || {
    fail "$name: the single run failed"
    return
  }
  for threads in 1 2; do
    make_parts "$parts" "$threads" "${options[@]}" || {
      fail "$name, $threads threads: a part failed"
      continue
    }
    mapfile -t inputs < <(parts_of "$parts")
    "$QZTOOL" connect --as-one-run "${inputs[@]}" -o "$WORK/as-one-run.qz" -q &&
      cmp -s "$WORK/one.qz" "$WORK/as-one-run.qz" && pass ||
      fail "$name, $threads threads: connect --as-one-run differs from one run"
    "$QZTOOL" connect "${inputs[@]}" -o "$WORK/plain.qz" -q &&
      same_but_unused_atoms "$WORK/one.qz" "$WORK/plain.qz" && pass ||
      fail "$name, $threads threads: plain connect differs from one run in more than unused records"
    # Two at a time, each join onto the next part: the file of all at once.
    cp "${inputs[0]}" "$WORK/chain.qz"
    local next
    for next in "${inputs[@]:1}"; do
      "$QZTOOL" connect "$WORK/chain.qz" "$next" -o "$WORK/chain-next.qz" -q &&
        mv "$WORK/chain-next.qz" "$WORK/chain.qz" || break
    done
    cmp -s "$WORK/plain.qz" "$WORK/chain.qz" && pass ||
      fail "$name, $threads threads: connecting two at a time differs from all at once"
  done
}

# Steps exact in binary and not, from 0 and from a Time0 that is not either.
check_times 0 0.1 2
check_times 0 0.2 3
check_times 0 0.01 4
check_times 0 0.005 5
check_times 0 0.002 4
check_times 1234.567 0.1 5
check_times 10 0.5 3

# check_options NAME OPTIONS...: one run and four parts with these make options.
check_options() {
  local name=$1
  shift
  "$QZTOOL" make "$POS" --setup "$SETUP" -o "$WORK/one.qz" -q "$@" || {
    fail "$name: the single run failed"
    return
  }
  make_parts 4 2 "$@" || {
    fail "$name: a part failed"
    return
  }
  mapfile -t inputs < <(parts_of 4)
  "$QZTOOL" connect --as-one-run "${inputs[@]}" -o "$WORK/joined.qz" -q && cmp -s "$WORK/one.qz" "$WORK/joined.qz" && pass ||
    fail "$name: the joined parts differ from one run"
}

check_options "bonds in every scene" --set NBond=2000
check_options "bond search once" --set NBond=2000 --bond-once
check_options "QZ16, no bonds" --set NBond=0 --qz16

# slurm-submit.sh's own commands, with an sbatch that runs each job here at
# once: the tasks of an array one after the other, a --wrap command as it is.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/sbatch" <<'SH'
#!/usr/bin/env bash
array="" wrap=""
while [[ $1 == --* ]]; do
  case $1 in
    --array=*) array=${1#--array=} ;;
    --wrap=*) wrap=${1#--wrap=} ;;
  esac
  shift
done
if [[ -n $wrap ]]; then
  bash -c "$wrap"
  exit
fi
last=${array#*-}
for ((i = ${array%-*}; i <= last; i++)); do
  SLURM_ARRAY_TASK_COUNT=$last SLURM_ARRAY_TASK_ID=$i SLURM_CPUS_PER_TASK=2 bash "$@" >/dev/null || exit 1
done
echo 4242
SH
chmod +x "$WORK/bin/sbatch"
"$QZTOOL" make "$POS" --setup "$SETUP" --set NBond=2000 -o "$WORK/one.qz" -q
rm -f "$WORK/lj-melt.qz"
PATH=$WORK/bin:$PATH QZTOOL=$QZTOOL bash "$CLUSTER/slurm-submit.sh" 4 "$POS" "$SETUP" "$SCENES" --set NBond=2000 &&
  cmp -s "$WORK/one.qz" "$WORK/lj-melt.qz" && pass || fail "slurm-submit.sh: its joined file differs from one run"

if command -v parallel >/dev/null; then
  rm -f "$WORK/lj-melt.qz"
  mkdir -p "$WORK/cluster" && cp "$CLUSTER/part-range" "$WORK/cluster"
  line=$(grep -E '^seq 4 \| parallel' "$CLUSTER/README.md")
  (cd "$WORK" && PATH=$(dirname "$QZTOOL"):$PATH bash -c "$line") && cmp -s "$WORK/one.qz" "$WORK/lj-melt.qz" && pass ||
    fail "the GNU parallel line of the cluster README"
else
  skipped "the GNU parallel line of the cluster README" "parallel is not installed (scripts/setup installs it)"
fi
finish
