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

# make: the example trajectory through the Make page's rules.
test_make() {
    local ex=$ROOT/examples
    local make=("$QZTOOL" make "$ex/lj-melt.dat" --setup "$ex/lj-melt.ini" --quiet)
    expect_status 0 "make the example" -- "${make[@]}" -o "$WORK/m32.qz"
    "$QZTOOL" info "$WORK/m32.qz" >"$WORK/out"
    expect_text "$WORK/out" "QZ32" "make writes QZ32 by default"
    expect_text "$WORK/out" "NMol:     500" "the head gives the counts"
    expect_text "$WORK/out" "NBond:    1500" "NBond from the head rule"
    expect_text "$WORK/out" "NScene:   20" "all scenes"
    expect_text "$WORK/out" "complete" "the made file is as long as its header says"

    expect_status 0 "make QZ16" -- "${make[@]}" -o "$WORK/m16.qz" --qz16
    "$QZTOOL" convert "$WORK/m16.qz" -o "$WORK/m16to32.qz" --quiet
    expect_true "QZ16 holds the same records" -- cmp -s "$WORK/m32.qz" "$WORK/m16to32.qz"

    # Without -o the output lands beside the position file.
    mkdir -p "$WORK/ex"
    cp "$ex/lj-melt.dat" "$ex/mask.dat" "$WORK/ex/"
    expect_status 0 "make with the derived QZ name" -- "$QZTOOL" make "$WORK/ex/lj-melt.dat" --setup "$ex/lj-melt.ini" -q
    expect_true "the derived name gives the same file" -- cmp -s "$WORK/m32.qz" "$WORK/ex/lj-melt.qz"
    expect_status 0 "make without the mask file" -- "${make[@]}" -o "$WORK/nomask.qz" --no-mask
    expect_true "the mask file colours the second group" -- test -n "$(cmp "$WORK/m32.qz" "$WORK/nomask.qz")"
    expect_status 0 "a size row" -- "${make[@]}" -o "$WORK/size.qz" --size 1=0.5 --bond-once
    "$QZTOOL" info "$WORK/size.qz" >"$WORK/out"
    expect_text "$WORK/out" "1 entries: 0.5" "--size replaces the first row"

    # Refusals create nothing.
    expect_status 1 "a --set that does not convert" -- "${make[@]}" -o "$WORK/r1.qz" --set NMol1=abc
    expect_text "$WORK/err" "'abc' is not a valid integer value" "the conversion message"
    expect_status 1 "default colour out of range" -- "${make[@]}" -o "$WORK/r1.qz" --set Color=99
    expect_text "$WORK/err" "Default Color is out of range!!" "the colour message"
    expect_status 1 "a missing mask file" -- "${make[@]}" -o "$WORK/r1.qz" --mask="$WORK/none.dat"
    expect_text "$WORK/err" "$WORK/none.dat" "the mask file is named"
    expect_status 1 "a missing setup file" -- "$QZTOOL" make "$ex/lj-melt.dat" --setup "$WORK/none.ini" -o "$WORK/r1.qz"
    expect_text "$WORK/err" "$WORK/none.ini" "the setup file is named"
    expect_status 1 "a missing position file" -- "$QZTOOL" make "$WORK/none.dat" -o "$WORK/r1.qz"
    expect_true "no output for refused runs" -- test ! -e "$WORK/r1.qz"
    expect_status 1 "output names the position file" -- \
        "$QZTOOL" make "$WORK/ex/lj-melt.dat" --setup "$ex/lj-melt.ini" -o "$WORK/ex/../ex/lj-melt.dat"
    expect_true "the position file is untouched" -- cmp -s "$ex/lj-melt.dat" "$WORK/ex/lj-melt.dat"
    # The colour field is disabled once NMol2 is "0": its text is not checked.
    expect_status 0 "a disabled colour is not checked" -- "${make[@]}" -o "$WORK/c.qz" --set NMol2=0 --set Color=99

    expect_status 2 "an unknown field" -- "${make[@]}" -o "$WORK/r2.qz" --set Colour=1
    expect_status 2 "more size rows than the window has" -- "${make[@]}" -o "$WORK/r2.qz" --size 1=1 --size 2=1
    expect_status 2 "mask on and off" -- "${make[@]}" -o "$WORK/r2.qz" --mask --no-mask
    expect_status 2 "an empty position path" -- "$QZTOOL" make "" -o "$WORK/r2.qz"
    expect_true "no output for usage errors" -- test ! -e "$WORK/r2.qz"

    # Without a setup file the layout is empty: the fields come from --set.
    printf '0 0 0\n1.5 0 0\n' >"$WORK/two.dat"
    expect_status 0 "built-in settings and --set" -- "$QZTOOL" make "$WORK/two.dat" -q \
        --set MolType=1 --set NMol1=2 --set NScene=1 --set Vlx2=10 --set Vly2=10 --set Vlz2=10
    "$QZTOOL" info "$WORK/two.qz" >"$WORK/out"
    expect_text "$WORK/out" "NMol:     2" "NMol follows NMol1 by the page's rule"
    expect_text "$WORK/out" "NBond:    0" "no head, no bond count"
    expect_text "$WORK/out" "complete" "the small file is complete"
}

test_make

# Further groups of checks are added above this line as functions and called here.

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
