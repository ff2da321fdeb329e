#!/usr/bin/env bash
# make --from and import on dumps that Debian's LAMMPS writes here, from the
# input scripts in tests/lammps (each runs in a second or two): the bond table
# sized from the first frame, dumps without ids from a 2-process run, dump
# times, frames that are not evenly spaced, compressed dumps.
# Usage: lammps_dump_test.sh PATH/TO/qztool
set -u
QZTOOL=$1
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$HERE/lib.sh"

if ! command -v lmp >/dev/null; then
    skipped "LAMMPS dumps" "lmp is not installed (scripts/setup installs Debian's lammps)"
    finish
    exit
fi
# mpirun refuses root unless told; the runs here are tiny and write only into $WORK.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
run_lammps() {
    local script=$1
    shift
    if ! (cd "$WORK" && "$@" lmp -in "$HERE/lammps/$script" -var out "$WORK" -log none -screen none \
        >"$WORK/lammps.log" 2>&1); then
        fail "LAMMPS run of $script"
        tail -5 "$WORK/lammps.log"
        return 1
    fi
}

# The README's command on the LAMMPS melt example: 24000 bonded pairs in
# frame 1, more than the default table of 3 x NMol (12000) holds.
run_lammps dump-melt.in
expect_status 0 "the README's make --from on the melt" -- \
    "$QZTOOL" make "$WORK/melt.dump" --from lammps --dt 0.005 --set BondLength11=1.2 -o "$WORK/melt.qz" -q
expect_text "$WORK/err" "NBond 30000: the bonds of frames 1 and 4 take at most 24000 records" "NBond chosen"
check "melt bonds equal scipy's" -- "$HERE/import_bonds_check.py" "$QZTOOL" "$WORK/melt.dump" --dt 0.005
# A table still too small names the scene and the records it needed.
expect_status 1 "a table too small" -- \
    "$QZTOOL" make "$WORK/melt.dump" --from lammps --set NBond=20000 --set BondLength11=1.2 -o "$WORK/small.qz" -q
expect_text "$WORK/err" "Scene 1 needed 24000 bond records; NBond is 20000." "the overflow names the scene"

# Two processes: atoms change order from frame to frame. With ids they are
# followed (the unsorted dump gives the sorted dump's file); without ids
# more than one frame is refused, and says why and what fixes it.
if ! command -v mpirun >/dev/null; then
    skipped "2-process dumps" "mpirun is not installed"
elif run_lammps dump-two-process.in mpirun -np 2; then
    if awk '/ITEM: ATOMS/ { frame++; line = 0; next } /ITEM:/ { frame = -frame }
            frame > 0 && ++line != $1 { out = 1 } END { exit !out }' "$WORK/two-process.dump"; then
        pass
    else
        fail "the 2-process dump lists its atoms in id order: it shows nothing"
    fi
    for dump in two-process two-process-sorted; do
        check "make --from $dump" -- "$QZTOOL" make "$WORK/$dump.dump" --from lammps -o "$WORK/$dump.qz" -q \
            --set BondLength11=1.2
    done
    check "unsorted and sorted dumps give one file" -- cmp "$WORK/two-process.qz" "$WORK/two-process-sorted.qz"
    check "2-process bonds equal scipy's" -- "$HERE/import_bonds_check.py" "$QZTOOL" "$WORK/two-process.dump"
    for command in "import --format" "make --from"; do
        expect_status 1 "$command of a 2-process dump without ids" -- \
            "$QZTOOL" $command lammps "$WORK/two-process-no-id.dump" -o "$WORK/no-id.out" -q
        expect_text "$WORK/err" "\"$WORK/two-process-no-id.dump\" has more than one frame and no id column: a parallel run lists the atoms in a different order every frame" "$command: why"
        expect_text "$WORK/err" "(dump_modify sort id, or a run on one process), say so with --sorted." "$command: the fix"
    done
fi

# Times: ITEM: TIME gives them (0.08 apart here, whatever --dt); frames that
# are not evenly spaced are refused before any output exists, naming the
# frame and the steps, unless --renumber is given.
run_lammps dump-times.in
check "make --from a dump with ITEM: TIME" -- \
    "$QZTOOL" make "$WORK/times.dump" --from lammps -o "$WORK/times.qz" -q --set BondLength11=1.2
"$QZTOOL" info "$WORK/times.qz" >"$WORK/info"
expect_text "$WORK/info" "Dt:       0.08" "the time between frames from ITEM: TIME"
check "frames 1 and 8 of the timed dump" -- grep -q "NScene:   8" "$WORK/info"
uneven=(
    "two-runs|frame 9 is at step 0, but frame 1 at step 0 and frames 20 steps apart put it at step 160; a QZ file holds evenly spaced scenes."
    "missing|frame 6 is at step 120, but frame 1 at step 0 and frames 20 steps apart put it at step 100;"
)
for entry in "${uneven[@]}"; do
    name=${entry%%|*}
    for command in "import --format" "make --from"; do
        expect_status 1 "$command $name" -- "$QZTOOL" $command lammps "$WORK/$name.dump" -o "$WORK/uneven.out" -q
        expect_text "$WORK/err" "\"$WORK/$name.dump\": ${entry#*|}" "$command $name: the frame and the steps"
        expect_text "$WORK/err" "give --renumber" "$command $name: the way out"
        check "$command $name leaves no output" -- test ! -e "$WORK/uneven.out"
    done
done
check "--renumber makes the 12 frames of two runs 12 scenes" -- \
    "$QZTOOL" make "$WORK/two-runs.dump" --from lammps --renumber -o "$WORK/renumbered.qz" -q --set NBond=0
check "12 scenes" -- grep -q "NScene:   12" <("$QZTOOL" info "$WORK/renumbered.qz")

# Compressed dumps (LAMMPS's dump custom/gz and custom/zstd) read as the
# plain dump, byte for byte, told by their first bytes whatever their name;
# so are gzip XYZ and .gro files. A gzip dump cut short keeps its complete
# frames, as a plain one does.
for compressed in times.dump.gz times.dump.zst; do
    cp "$WORK/$compressed" "$WORK/renamed-$compressed.txt"
    for input in "$compressed" "renamed-$compressed.txt"; do
        check "make --from $input" -- "$QZTOOL" make "$WORK/$input" --from auto -o "$WORK/unpacked.qz" -q \
            --set BondLength11=1.2
        check "$input gives the plain dump's file" -- cmp "$WORK/times.qz" "$WORK/unpacked.qz"
    done
    check "import $compressed" -- "$QZTOOL" import "$WORK/$compressed" -o "$WORK/unpacked.dat" -q
    "$QZTOOL" import "$WORK/times.dump" -o "$WORK/plain.dat" -q
    check "import $compressed gives the plain dump's text" -- cmp "$WORK/plain.dat" "$WORK/unpacked.dat"
done
for fixture in spc216.gro lj-melt.extxyz; do
    gzip -c "$HERE/data/import/$fixture" >"$WORK/$fixture.gz"
    "$QZTOOL" import "$HERE/data/import/$fixture" -o "$WORK/plain.dat" -q
    check "import $fixture.gz" -- "$QZTOOL" import "$WORK/$fixture.gz" -o "$WORK/unpacked.dat" -q
    check "$fixture.gz gives the plain file's text" -- cmp "$WORK/plain.dat" "$WORK/unpacked.dat"
done
# Gzip members one after another read as their texts one after another.
cat "$WORK/times.dump.gz" "$WORK/times.dump.gz" >"$WORK/twice.dump.gz"
cat "$WORK/times.dump" "$WORK/times.dump" >"$WORK/twice.dump"
"$QZTOOL" import "$WORK/twice.dump" -o "$WORK/plain.dat" -q --renumber
check "import of two gzip members" -- "$QZTOOL" import "$WORK/twice.dump.gz" -o "$WORK/unpacked.dat" -q --renumber
check "two gzip members give their texts" -- cmp "$WORK/plain.dat" "$WORK/unpacked.dat"
check "gzip dump bonds equal scipy's" -- "$HERE/import_bonds_check.py" "$QZTOOL" "$WORK/times.dump.gz"
head -c 5000 "$WORK/times.dump.gz" >"$WORK/cut.dump.gz"
expect_status 0 "a gzip dump cut short" -- "$QZTOOL" import "$WORK/cut.dump.gz" -o "$WORK/cut.dat" -q
expect_text "$WORK/err" "\"$WORK/cut.dump.gz\" ends inside frame 3; the 2 complete frames before it were kept." \
    "a cut gzip dump keeps its complete frames"
cp "$WORK/times.dump.gz" "$WORK/broken.dump.gz"
printf 'XXXX' | dd of="$WORK/broken.dump.gz" bs=1 seek=3000 conv=notrunc 2>/dev/null
expect_status 1 "broken gzip data" -- "$QZTOOL" make "$WORK/broken.dump.gz" --from auto -o "$WORK/broken.qz" -q
expect_text "$WORK/err" "\"$WORK/broken.dump.gz\" is gzip data that cannot be read" "broken gzip data named"
check "no raw bytes in the message" -- bash -c "! LC_ALL=C grep -q '[^[:print:][:space:]]' '$WORK/err'"

finish
