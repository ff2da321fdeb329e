#!/usr/bin/env bash
# The bundled example end to end: `qztool make` on examples/lj-melt.dat with
# its setup and mask files, as scripts/run does it, must give the QZ file that
# tests/data/example-golden.txt describes: its SHA-256, and per scene the used
# bond records by kind and the atoms by colour code (`qztool stats --csv`).
#   example_golden_test.sh QZTOOL           compares with the golden file
#   example_golden_test.sh QZTOOL --write   writes the golden file again
# `bash scripts/refresh-golden` builds qztool and does the second.
set -euo pipefail
QZTOOL=$1
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GOLDEN=$ROOT/tests/data/example-golden.txt
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$QZTOOL" make "$ROOT/examples/lj-melt.dat" --setup "$ROOT/examples/lj-melt.ini" --mask --quiet -o "$WORK/lj-melt.qz"
{
  echo "# What qztool make gives for the bundled example (examples/lj-melt.dat with lj-melt.ini and mask.dat)."
  echo "# Checked by the test example_golden; written by: bash scripts/refresh-golden"
  echo "sha256 $(sha256sum "$WORK/lj-melt.qz" | cut -d' ' -f1)"
  "$QZTOOL" stats "$WORK/lj-melt.qz" --csv
} >"$WORK/golden.txt"

if [ "${2:-}" = --write ]; then
  cp "$WORK/golden.txt" "$GOLDEN"
  echo "wrote $GOLDEN"
  exit 0
fi
if ! diff -u "$GOLDEN" "$WORK/golden.txt"; then
  echo "FAIL: the bundled example no longer makes the QZ file of tests/data/example-golden.txt (diff above)." >&2
  echo "If the change is meant, write the golden file again with: bash scripts/refresh-golden" >&2
  exit 1
fi
echo "the bundled example makes the golden QZ file"
