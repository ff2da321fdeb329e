#!/usr/bin/env bash
# End-to-end checks of qztool: exit statuses, messages and files.
# Usage: qztool_cli_test.sh PATH/TO/qztool
set -u
QZTOOL=$1
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
passed=0
failed=0

# expect_status WANT DESCRIPTION -- COMMAND...
expect_status() {
    local want=$1 what=$2
    shift 3
    "$@" >"$WORK/out" 2>"$WORK/err"
    local got=$?
    if [ "$got" -eq "$want" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $what: exit $got, wanted $want"
        sed 's/^/  stderr: /' "$WORK/err"
    fi
}

# expect_text FILE TEXT DESCRIPTION: FILE contains TEXT
expect_text() {
    if grep -qF -- "$2" "$1"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $3: '$2' not in $(basename "$1")"
        sed 's/^/  /' "$1"
    fi
}

# expect_true DESCRIPTION -- COMMAND...
expect_true() {
    local what=$1
    shift 2
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $what"; fi
}

# A small QZ32 file made through the tool itself from the bundled example
# would need `make`; info and convert are checked on a hand-made file.
make_qz32() {
    # signature, header MolType 1 NMol 2 NBond 1 NScene 2, sizes, two scenes
    python3 - "$1" <<'PY'
import struct, sys
h = b"QZ-32 /Halvern-Ostrak Laboratory" + struct.pack("<4i8d", 1, 2, 1, 2, 0, 10, 0, 10, 0, 10, 0.0, 0.5)
h += struct.pack("<d", 1.0)
for k in range(2):
    h += struct.pack("<Biii", 15, 100 + k, -150, 32767) + struct.pack("<Biii", 2, 5, 6, 7)
    h += struct.pack("<Bii", 128, 1, 2)
open(sys.argv[1], "wb").write(h)
PY
}

test_info_and_convert() {
    make_qz32 "$WORK/a.qz"
    expect_status 0 "info" -- "$QZTOOL" info "$WORK/a.qz"
    expect_text "$WORK/out" "QZ32" "info names the width"
    expect_text "$WORK/out" "complete" "info checks the length"
    expect_status 0 "info --json" -- "$QZTOOL" info "$WORK/a.qz" --json
    expect_text "$WORK/out" '"NScene":2' "info --json header"

    expect_status 0 "convert to QZ16" -- "$QZTOOL" convert "$WORK/a.qz" -o "$WORK/b.qz"
    expect_true "QZ16 length" -- test "$(stat -c %s "$WORK/b.qz")" -eq $((32 + 72 + 8 + 2 * (2 * 7 + 5)))
    expect_status 0 "convert back" -- "$QZTOOL" convert "$WORK/b.qz" -o "$WORK/c.qz"
    expect_true "round trip is byte-identical" -- cmp -s "$WORK/a.qz" "$WORK/c.qz"

    head -c 170 "$WORK/a.qz" >"$WORK/short.qz"
    expect_status 0 "info on a truncated file" -- "$QZTOOL" info "$WORK/short.qz"
    expect_text "$WORK/out" "incomplete, 1 of 2 scenes complete" "info counts complete scenes"
    expect_status 1 "convert a truncated file" -- "$QZTOOL" convert "$WORK/short.qz" -o "$WORK/d.qz"
    expect_text "$WORK/err" "ends inside scene 2" "truncation is reported"
    "$QZTOOL" info "$WORK/d.qz" >"$WORK/out"
    expect_text "$WORK/out" "NScene:   1" "the stopped output is valid"

    echo "not a qz file" >"$WORK/text.dat"
    expect_status 1 "not a QZ file" -- "$QZTOOL" convert "$WORK/text.dat" -o "$WORK/e.qz"
    expect_text "$WORK/err" "$WORK/text.dat is not QZ file!" "not-QZ message"
    expect_true "no output for a refused input" -- test ! -e "$WORK/e.qz"
    expect_status 1 "output names the input" -- "$QZTOOL" convert "$WORK/a.qz" -o "$WORK/./a.qz"
    expect_true "input untouched" -- cmp -s "$WORK/a.qz" "$WORK/c.qz"

    expect_status 2 "empty path" -- "$QZTOOL" convert "" -o "$WORK/f.qz"
    expect_status 2 "missing -o" -- "$QZTOOL" convert "$WORK/a.qz"
    expect_status 2 "unknown subcommand" -- "$QZTOOL" frobnicate
    expect_status 0 "help" -- "$QZTOOL" --help
}

test_info_and_convert

# Further groups of checks are added above this line as functions and called here.

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
