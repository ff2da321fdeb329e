#!/usr/bin/env bash
# Peak memory of `qztool connect` on two inputs of 1000 scenes against two
# inputs of 10 scenes, in one run. Connecting streams one scene per input, so
# the two figures must agree within 10%; the script fails otherwise.
# Usage: bench/memory-connect.sh [SCENES] (default 1000; ~150 KB a scene)
set -euo pipefail
cd "$(dirname "$0")/.."
scenes=${1:-1000}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DREVEDUDOD_BUILD_BENCH=ON \
  -DREVEDUDOD_BUILD_GUI=OFF -DREVEDUDOD_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target qztool make_test_qz >/dev/null
qztool=build-bench/cli/qztool
work=$(mktemp -d "${TMPDIR:-/tmp}/qz-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

# peak_kib N: makes two inputs of N scenes that meet in time (scenes 1..N
# and N..2N-1 of one file) and prints the peak resident memory of connecting them.
peak_kib() {
  local n=$1
  build-bench/bench/make_test_qz "$work/all.qz" qz32 1 10000 2000 $((2 * n - 1))
  "$qztool" scenes -q "$work/all.qz" -o "$work/first.qz" --to "$n"
  "$qztool" scenes -q "$work/all.qz" -o "$work/second.qz" --from "$n"
  /usr/bin/time -v "$qztool" connect -q "$work/first.qz" "$work/second.qz" -o "$work/joined.qz" 2>"$work/time.txt"
  cmp -s "$work/all.qz" "$work/joined.qz" || { echo "the connected file differs from the whole" >&2; exit 1; }
  rm -f "$work"/*.qz
  awk -F': *' '/Maximum resident set size/ { print $2 }' "$work/time.txt"
}

small=$(peak_kib 10)
large=$(peak_kib "$scenes")
printf 'peak memory of connect: %d KiB for 2 x 10 scenes, %d KiB for 2 x %d scenes (one scene: %d KiB)\n' \
  "$small" "$large" "$scenes" $(( (10000 * 13 + 2000 * 9) / 1024 ))
awk -v s="$small" -v l="$large" 'BEGIN {
  r = l / s; printf "ratio: %.3f\n", r
  if (r > 1.10 || r < 1 / 1.10) { print "not within 10%"; exit 1 }
}'
