#!/usr/bin/env bash
# End-to-end checks of qztool: exit statuses, messages and files.
# Usage: qztool_cli_test.sh PATH/TO/qztool
set -u
QZTOOL=$1
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib.sh"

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
    check "QZ16 length" -- test "$(stat -c %s "$WORK/b.qz")" -eq $((32 + 72 + 8 + 2 * (2 * 7 + 5)))
    expect_status 0 "convert back" -- "$QZTOOL" convert "$WORK/b.qz" -o "$WORK/c.qz"
    check "round trip is byte-identical" -- cmp -s "$WORK/a.qz" "$WORK/c.qz"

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
    check "no output for a refused input" -- test ! -e "$WORK/e.qz"
    expect_status 1 "output names the input" -- "$QZTOOL" convert "$WORK/a.qz" -o "$WORK/./a.qz"
    check "input untouched" -- cmp -s "$WORK/a.qz" "$WORK/c.qz"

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
    check "QZ16 holds the same records" -- cmp -s "$WORK/m32.qz" "$WORK/m16to32.qz"

    # Without -o the output lands beside the position file.
    mkdir -p "$WORK/ex"
    cp "$ex/lj-melt.dat" "$ex/mask.dat" "$WORK/ex/"
    expect_status 0 "make with the derived QZ name" -- "$QZTOOL" make "$WORK/ex/lj-melt.dat" --setup "$ex/lj-melt.ini" -q
    check "the derived name gives the same file" -- cmp -s "$WORK/m32.qz" "$WORK/ex/lj-melt.qz"
    expect_status 0 "make without the mask file" -- "${make[@]}" -o "$WORK/nomask.qz" --no-mask
    check "the mask file colours the second group" -- test -n "$(cmp "$WORK/m32.qz" "$WORK/nomask.qz")"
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
    check "no output for refused runs" -- test ! -e "$WORK/r1.qz"
    expect_status 1 "output names the position file" -- \
        "$QZTOOL" make "$WORK/ex/lj-melt.dat" --setup "$ex/lj-melt.ini" -o "$WORK/ex/../ex/lj-melt.dat"
    check "the position file is untouched" -- cmp -s "$ex/lj-melt.dat" "$WORK/ex/lj-melt.dat"
    # The colour field is disabled once NMol2 is "0": its text is not checked.
    expect_status 0 "a disabled colour is not checked" -- "${make[@]}" -o "$WORK/c.qz" --set NMol2=0 --set Color=99

    expect_status 2 "an unknown field" -- "${make[@]}" -o "$WORK/r2.qz" --set Colour=1
    expect_status 2 "more size rows than the window has" -- "${make[@]}" -o "$WORK/r2.qz" --size 1=1 --size 2=1
    expect_status 2 "mask on and off" -- "${make[@]}" -o "$WORK/r2.qz" --mask --no-mask
    expect_status 2 "an empty position path" -- "$QZTOOL" make "" -o "$WORK/r2.qz"
    check "no output for usage errors" -- test ! -e "$WORK/r2.qz"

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

# make_qz PATH WIDTH MOLTYPE NMOL NBOND NSCENE TIME0 DT: scene k has atom i at
# (100k + i, -150, 1234) and bonds i-(i+1); the region is 0..10 on each axis.
make_qz() {
    python3 - "$@" <<'PY'
import struct, sys
path, width = sys.argv[1], sys.argv[2]
mol_type, n_mol, n_bond, n_scene = map(int, sys.argv[3:7])
time0, dt = map(float, sys.argv[7:9])
qz16 = width == "QZ16"
counts, atom, bond = ("<4H", "<Bhhh", "<BHH") if qz16 else ("<4i", "<Biii", "<Bii")
data = (b"QZ-01" if qz16 else b"QZ-32") + b" /Halvern-Ostrak Laboratory"
data += struct.pack(counts, mol_type, n_mol, n_bond, n_scene)
data += struct.pack("<8d", 0, 10, 0, 10, 0, 10, time0, dt)
atoms = n_mol * max(mol_type, 1)
data += struct.pack("<d", 1.5) * (mol_type if mol_type else n_mol)
for k in range(1, n_scene + 1):
    data += b"".join(struct.pack(atom, 15, 100 * k + i, -150, 1234) for i in range(atoms))
    data += b"".join(struct.pack(bond, 128, i + 1, i + 2) for i in range(n_bond))
open(path, "wb").write(data)
PY
}

test_connect_and_combine() {
    make_qz "$WORK/p1.qz" QZ32 1 3 1 11 0 0.5
    make_qz "$WORK/p2.qz" QZ16 1 3 1 4 5.0 0.5
    expect_status 0 "connect" -- "$QZTOOL" connect "$WORK/p1.qz" "$WORK/p2.qz" -o "$WORK/p12.qz"
    "$QZTOOL" info "$WORK/p12.qz" >"$WORK/out"
    expect_text "$WORK/out" "NScene:   14" "connect joins 11 + 4 - 1 scenes"
    expect_text "$WORK/out" "Width:    QZ32" "a QZ32 input gives a QZ32 output"

    make_qz "$WORK/p3.qz" QZ32 1 4 1 4 5.5 0.25
    expect_status 1 "connect different systems" -- "$QZTOOL" connect "$WORK/p1.qz" "$WORK/p3.qz" -o "$WORK/bad.qz"
    expect_text "$WORK/err" "NMol is different!" "the first failing test is reported"
    check "only that message" -- test "$(wc -l <"$WORK/err")" -eq 1
    make_qz "$WORK/p4.qz" QZ32 1 3 1 4 5.5 0.5
    expect_status 1 "connect times that do not meet" -- "$QZTOOL" connect "$WORK/p1.qz" "$WORK/p4.qz" -o "$WORK/bad.qz"
    expect_text "$WORK/err" "Time is discontinuous!" "time test message"
    check "no output for a refused connect" -- test ! -e "$WORK/bad.qz"
    expect_status 1 "connect onto an input" -- "$QZTOOL" connect "$WORK/p1.qz" "$WORK/p2.qz" -o "$WORK/p2.qz"
    expect_status 2 "connect with an empty path" -- "$QZTOOL" connect "$WORK/p1.qz" "" -o "$WORK/bad.qz"
    expect_status 2 "connect with one input" -- "$QZTOOL" connect "$WORK/p1.qz" -o "$WORK/bad.qz"

    make_qz "$WORK/q1.qz" QZ16 3 2 1 3 0 0.5
    make_qz "$WORK/q2.qz" QZ16 0 4 1 5 0 0.5
    expect_status 0 "combine" -- "$QZTOOL" combine "$WORK/q1.qz" "$WORK/q2.qz" -o "$WORK/q12.qz"
    "$QZTOOL" info "$WORK/q12.qz" >"$WORK/out"
    expect_text "$WORK/out" "MolType:  0" "combined MolType"
    expect_text "$WORK/out" "NMol:     10" "combined atoms"
    expect_text "$WORK/out" "NScene:   5" "the longer input's scenes"
    expect_text "$WORK/out" "Width:    QZ16" "two QZ16 inputs give QZ16"
    expect_status 1 "combine different Time0" -- "$QZTOOL" combine "$WORK/p1.qz" "$WORK/p2.qz" -o "$WORK/bad.qz"
    expect_text "$WORK/err" "Time0 is different!" "combine's time test"
    check "no output for a refused combine" -- test ! -e "$WORK/bad.qz"
}

test_pick_scenes_and_molecules() {
    make_qz "$WORK/s.qz" QZ32 2 3 2 10 1.5 0.25
    expect_status 0 "scenes with the defaults" -- "$QZTOOL" scenes "$WORK/s.qz" -o "$WORK/s1.qz"
    check "all scenes, step 1: the same bytes" -- cmp -s "$WORK/s.qz" "$WORK/s1.qz"
    expect_status 0 "scenes 3 to 9 step 2" -- "$QZTOOL" scenes "$WORK/s.qz" -o "$WORK/s2.qz" --from 3 --to 9 --step 2
    "$QZTOOL" info "$WORK/s2.qz" >"$WORK/out"
    expect_text "$WORK/out" "NScene:   4" "scenes 3, 5, 7, 9"
    expect_text "$WORK/out" "Time0:    2" "Time0 of scene 3"
    expect_text "$WORK/out" "Dt:       0.5" "Dt of every second scene"
    expect_status 1 "step 0" -- "$QZTOOL" scenes "$WORK/s.qz" -o "$WORK/bad.qz" --step 0
    expect_text "$WORK/err" "Step 0 is below 1!" "step message"
    expect_status 1 "to beyond the file" -- "$QZTOOL" scenes "$WORK/s.qz" -o "$WORK/bad.qz" --to 11
    expect_status 1 "from not a number" -- "$QZTOOL" scenes "$WORK/s.qz" -o "$WORK/bad.qz" --from x
    expect_text "$WORK/err" "'x' is not a valid integer value" "conversion message"
    check "no output for refused ranges" -- test ! -e "$WORK/bad.qz"

    expect_status 0 "molecules with the default list" -- "$QZTOOL" molecules "$WORK/s.qz" -o "$WORK/m1.qz"
    check "all molecules: the same bytes" -- cmp -s "$WORK/s.qz" "$WORK/m1.qz"
    expect_status 0 "molecules 1,3" -- "$QZTOOL" molecules "$WORK/s.qz" -o "$WORK/m2.qz" --select 1,3
    "$QZTOOL" info "$WORK/m2.qz" >"$WORK/out"
    expect_text "$WORK/out" "NMol:     2" "two molecules kept"
    expect_text "$WORK/out" "complete" "four atoms a scene"
    expect_status 1 "a space before the comma" -- "$QZTOOL" molecules "$WORK/s.qz" -o "$WORK/bad.qz" --select "3 ,1"
    expect_text "$WORK/err" "'3 ' is not a valid integer value" "list conversion message"
    check "no output for a bad list" -- test ! -e "$WORK/bad.qz"
}

test_topos() {
    make_qz "$WORK/t.qz" QZ16 2 3 1 2 0 0.005
    expect_status 0 "topos" -- "$QZTOOL" topos "$WORK/t.qz" -o "$WORK/t.dat"
    printf '2\t3\t2\n10\t10\t10\n0\t0.005\n1\t-1.5\t12.34\n' >"$WORK/want"
    check "head lines and the first atom" -- cmp -s <(head -4 "$WORK/t.dat") "$WORK/want"
    check "one line per atom" -- test "$(wc -l <"$WORK/t.dat")" -eq $((3 + 2 * 6))
    expect_status 2 "topos never opens its output" -- "$QZTOOL" topos "$WORK/t.qz" -o "$WORK/t2.dat" --open
    expect_status 1 "topos of a text file" -- "$QZTOOL" topos "$WORK/t.dat" -o "$WORK/t3.dat"
    expect_text "$WORK/err" "$WORK/t.dat is not QZ file!" "not-QZ message"
    check "no output" -- test ! -e "$WORK/t3.dat"
}

test_connect_and_combine
test_pick_scenes_and_molecules
test_topos

# Further groups of checks are added above this line as functions and called here.

finish
