#!/usr/bin/env bash
# qztool import and make --from end to end: the two ways give the same QZ
# bytes on every trajectory fixture in both widths (except where the box
# changes: a position file holds one box), and broken files are refused with
# a message and no output.
# Usage: import_cli_test.sh PATH/TO/qztool
set -u
QZTOOL=$1
DATA=$(cd "$(dirname "$0")/data/import" && pwd)
WORK=$(mktemp -d)
# A bound on memory for the files that announce huge counts. AddressSanitizer
# reserves terabytes of address space at start, so under it ASan bounds itself.
if ldd "$QZTOOL" 2>/dev/null | grep -q libasan; then
    MEMORY_KB=unlimited
else
    MEMORY_KB=500000
fi
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib.sh"

# The fixtures and the options each needs; bonds searched so they matter.
# A box that changes gives other bonds through a position file, whose head
# holds the first frame's box, than make --from, which takes each frame's.
cases=(
    "lj-melt.dump|--dt 0.005"
    "lj-melt-atom.dump|--group1 type:2"
    "lj-melt.extxyz|--group1 element:Ar"
    "lj-melt.xyz|--box 8,8,8 --dt 0.25"
    "lj-npt.dump|--group1 id:1-100,200|box changes"
    "spc216.gro|--scale 10 --molecules"
)
make_options=(--set NBond=4000 --set BondLength11=1.2 --set BondLength12=1.3 --set BondLength22=1.4 -q)
# make --from writes one size for every atom; a position file's run starts
# from the page's default rows (two of them here). The same rows for both.
same_sizes=(--size 1-999999=1.0 --size 1-999999=1.0)

for entry in "${cases[@]}"; do
    IFS='|' read -r file option_text box <<<"$entry"
    read -r -a options <<<"$option_text"
    if ! "$QZTOOL" import "$DATA/$file" -o "$WORK/imported.dat" "${options[@]}" -q 2>"$WORK/err"; then
        fail "import $file"; cat "$WORK/err"; continue
    fi
    # The head values that the Make page would round, as import's notice gives them.
    read -r -a exact_head <<<"$(grep -o -- '--set [A-Za-z0-9]*=[^ ]*' "$WORK/err" | tr '\n' ' ')"
    for width in "" --qz16; do
        "$QZTOOL" make "$WORK/imported.dat" --setup "$WORK/imported.ini" -o "$WORK/a.qz" $width "${make_options[@]}" \
            "${same_sizes[@]}" "${exact_head[@]}" 2>/dev/null
        "$QZTOOL" make "$DATA/$file" --from auto "${options[@]}" -o "$WORK/b.qz" $width "${make_options[@]}" \
            2>/dev/null
        if [ -n "$box" ]; then
            if [ -s "$WORK/a.qz" ] && [ -s "$WORK/b.qz" ] && ! cmp -s "$WORK/a.qz" "$WORK/b.qz"; then
                pass
            else
                fail "$file ${width:-QZ32}: make --from found its bonds in the position file's one box"
            fi
        elif [ -s "$WORK/a.qz" ] && cmp -s "$WORK/a.qz" "$WORK/b.qz"; then
            pass
        else
            fail "$file ${width:-QZ32}: import then make differs from make --from"
        fi
        rm -f "$WORK/a.qz" "$WORK/b.qz"
    done
done

# Imports draw every atom at one size, whatever the groups or molecules,
# unless --size says otherwise.
"$QZTOOL" make "$DATA/spc216.gro" --from gro --molecules --group1 resname:SOL -o "$WORK/water.qz" -q
"$QZTOOL" make "$DATA/lj-melt.dump" --from lammps --group1 type:2 -o "$WORK/two.qz" -q --size 2=1.5
"$QZTOOL" info "$WORK/water.qz" >"$WORK/water.info"
"$QZTOOL" info "$WORK/two.qz" >"$WORK/two.info"
expect_text "$WORK/water.info" "Sizes:    3 entries: 1 1 1" "water: one size for its three atoms"
expect_text "$WORK/two.info" "Sizes:    256 entries: 1 1.5 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ..." \
    "two groups: one size, --size replaces it"

# The format named or found gives the same file.
"$QZTOOL" import "$DATA/lj-melt.dump" -o "$WORK/named.dat" --format lammps -q
"$QZTOOL" import "$DATA/lj-melt.dump" -o "$WORK/found.dat" -q
if cmp -s "$WORK/named.dat" "$WORK/found.dat"; then pass; else fail "--format lammps vs auto"; fi

# A file cut inside its last frame: the complete frames, and a notice.
head -c 30000 "$DATA/lj-melt.dump" >"$WORK/cut.dump"
expect_cut_notice() {
    if grep -q "ends inside frame 4; the 3 complete frames" "$WORK/err"; then
        pass
    else
        fail "$1: no notice of the cut frame"; cat "$WORK/err"
    fi
}
"$QZTOOL" import "$WORK/cut.dump" -o "$WORK/cut.dat" -q 2>"$WORK/err"
expect_cut_notice import
"$QZTOOL" make "$WORK/cut.dump" --from lammps -o "$WORK/cut.qz" "${make_options[@]}" 2>"$WORK/err"
expect_cut_notice "make --from"
if "$QZTOOL" info "$WORK/cut.qz" | grep -q "NScene: *3"; then pass; else fail "cut.qz does not hold 3 scenes"; fi

# Broken files: refused, a message naming the file, no output.
for broken in "$DATA"/broken/*; do
    name=$(basename "$broken")
    for command in "import $broken -o $WORK/out.dat" "make $broken --from auto -o $WORK/out.qz"; do
        $QZTOOL $command -q 2>"$WORK/err"
        status=$?
        if [ "$status" -eq 1 ] && grep -qF "$broken" "$WORK/err" && [ -z "$(ls "$WORK"/out.* 2>/dev/null)" ]; then
            pass
        else
            fail "${command%% *} $name: exit $status, output: $(ls "$WORK"/out.* 2>/dev/null)"; cat "$WORK/err"
        fi
        rm -f "$WORK"/out.*
    done
done

# A bad frame after the first ends the trajectory as a cut file does: the
# frames before it are kept, exit 0, and a notice names the file, the frame
# and the line. Generated: nan in frame 3 (found only by parsing), an atom
# count that changes in frame 4 (found by counting). Fixtures: frame 2 with
# one atom fewer, or with atom lines lost.
awk 'NR==550{$3="nan"}1' "$DATA/lj-melt.dump" >"$WORK/nan-frame3.dump"
awk '/NUMBER OF ATOMS/{n++} n==4 && prev ~ /NUMBER OF ATOMS/{$0="255"} {prev=$0; print}' "$DATA/lj-melt.dump" \
    >"$WORK/count-frame4.dump"
# The same scenes; one scene alone has no time step (Dt 0), so its header differs.
same_scenes() {
    if [ $kept -gt 1 ]; then cmp -s "$1" "$2"; else "$QZTOOL" info "$1" | grep -q "NScene: *1$"; fi
}
stopped=(
    "$WORK/nan-frame3.dump|3|550|lj-melt.dump"
    "$WORK/count-frame4.dump|4|804|lj-melt.dump"
    "$DATA/bad-later-frame/changed-count.dump|2|274|lj-melt.dump"
    "$DATA/bad-later-frame/changed-count.extxyz|2|260|lj-melt.extxyz"
    "$DATA/bad-later-frame/truncated-frame.dump|2|521|lj-melt.dump"
)
for entry in "${stopped[@]}"; do
    IFS='|' read -r file frame line whole <<<"$entry"
    kept=$((frame - 1))
    name=$(basename "$file")
    "$QZTOOL" make "$DATA/$whole" --from auto --scenes 1-$kept -o "$WORK/whole.qz" "${make_options[@]}" 2>/dev/null
    for threads in 1 2; do
        "$QZTOOL" make "$file" --from auto --threads $threads -o "$WORK/kept.qz" "${make_options[@]}" 2>"$WORK/err"
        status=$?
        if [ $status -eq 0 ] && grep -qF "\"$file\", frame $frame, line $line:" "$WORK/err" &&
            grep -q "the $kept complete frames\? before it w" "$WORK/err" && same_scenes "$WORK/kept.qz" "$WORK/whole.qz"; then
            pass
        else
            fail "make --from $name --threads $threads: exit $status, not the $kept frames before frame $frame"
            cat "$WORK/err"
        fi
        rm -f "$WORK/kept.qz"
    done
    "$QZTOOL" import "$file" -o "$WORK/kept.dat" -q 2>"$WORK/err"
    status=$?
    if [ $status -eq 0 ] && grep -qF "\"$file\", frame $frame, line $line:" "$WORK/err" &&
        [ "$(head -c 40 "$WORK/kept.dat" | awk 'NR==1{print $4}')" = "$kept" ]; then
        pass
    else
        fail "import $name: exit $status, not $kept scenes"; cat "$WORK/err"
    fi
done

# Frames before the scenes made are passed over unparsed, as a position
# file's scenes are: a bad first frame stops only a run that makes it.
sed '21s/0.782132/nan/' "$DATA/lj-melt.dump" >"$WORK/bad-first.dump"
"$QZTOOL" make "$WORK/bad-first.dump" --from lammps --scenes 2-3 -o "$WORK/c.qz" "${make_options[@]}" 2>"$WORK/err"
status=$?
"$QZTOOL" make "$DATA/lj-melt.dump" --from lammps --scenes 2-3 -o "$WORK/d.qz" "${make_options[@]}" 2>/dev/null
if [ "$status" -eq 0 ] && cmp -s "$WORK/c.qz" "$WORK/d.qz"; then
    pass
else
    fail "make --from --scenes 2-3 over a bad frame 1: exit $status"; cat "$WORK/err"
fi
"$QZTOOL" make "$WORK/bad-first.dump" --from lammps --scenes 1-3 -o "$WORK/e.qz" "${make_options[@]}" 2>"$WORK/err"
if [ $? -eq 1 ] && grep -q "frame 1, line 21: 'nan' is not a number" "$WORK/err"; then
    pass
else
    fail "make --from --scenes 1-3 reads the bad frame 1"; cat "$WORK/err"
fi

# Counts the file cannot hold are refused before they size any memory.
{
    sed -n '1,3p' "$DATA/lj-melt.dump"
    echo 2147483647
    sed -n '5,$p' "$DATA/lj-melt.dump"
} >"$WORK/huge-count.dump"
{
    sed -n '1p' "$DATA/spc216.gro"
    echo 2147483647
    sed -n '3,$p' "$DATA/spc216.gro"
} >"$WORK/huge-count.gro"
for huge in "$WORK/huge-count.dump" "$WORK/huge-count.gro"; do
    for command in "import $huge -o $WORK/out.dat" "make $huge --from auto -o $WORK/out.qz"; do
        (ulimit -v $MEMORY_KB; $QZTOOL $command -q) 2>"$WORK/err"
        status=$?
        if [ "$status" -eq 1 ] && grep -q "frame 1, line .*: the frame announces 2147483647 atoms" "$WORK/err" &&
            [ -z "$(ls "$WORK"/out.* 2>/dev/null)" ]; then
            pass
        else
            fail "${command%% *} $(basename "$huge"): exit $status"; cat "$WORK/err"
        fi
        rm -f "$WORK"/out.*
    done
done

# Inputs that are not regular files are refused at once: a FIFO would block
# in open(), /dev/zero never ends a line, and neither can be read twice.
mkfifo "$WORK/fifo"
for input in /dev/zero "$WORK/fifo"; do
    for command in "import $input -o $WORK/out.dat" "make $input --from lammps -o $WORK/out.qz"; do
        timeout -k 5 20 $QZTOOL $command -q 2>"$WORK/err"
        status=$?
        if [ "$status" -eq 1 ] && grep -qF "\"$input\" is not a regular file" "$WORK/err" &&
            grep -q "cannot be read twice" "$WORK/err"; then
            pass
        else
            fail "${command%% *} $input: exit $status"; cat "$WORK/err"
        fi
        rm -f "$WORK"/out.*
    done
done

# Times and a box that need more decimals than the Make page shows: make
# --from keeps them exactly, and import says how a Make run of its position
# file keeps them too.
for step in 0.0015 0.0019; do
    printf 'ITEM: TIME\n%s\nITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1\nITEM: BOX BOUNDS pp pp pp\n' $step
    printf '0 5.038789\n0 10\n0 10\nITEM: ATOMS id x y z\n1 1 2 3\n'
done >"$WORK/fine.dump"
expect_status 0 "make --from with fine times" -- "$QZTOOL" make "$WORK/fine.dump" --from lammps -o "$WORK/fine.qz" -q --set NBond=10
"$QZTOOL" info "$WORK/fine.qz" >"$WORK/out"
expect_text "$WORK/out" "Time0:    0.0015" "make --from keeps Time0"
expect_text "$WORK/out" "Dt:       0.0004" "make --from keeps Dt"
expect_text "$WORK/out" "Region:   x 0 .. 5.038789," "make --from keeps the box"
expect_status 0 "import with fine times" -- "$QZTOOL" import "$WORK/fine.dump" -o "$WORK/fine.dat" -q
expect_text "$WORK/err" "--set Vlx2=5.038789 --set Time0=0.0015 --set Dt=0.0004" "import names the values the page rounds"
read -r -a exact_head <<<"$(grep -o -- '--set [A-Za-z0-9]*=[^ ]*' "$WORK/err" | tr '\n' ' ')"
expect_status 0 "make of the imported position file, exactly" -- "$QZTOOL" make "$WORK/fine.dat" \
    --setup "$WORK/fine.ini" -o "$WORK/fine2.qz" -q --set NBond=10 --size 1-999999=1.0 "${exact_head[@]}"
check "the two ways give the same bytes" -- cmp "$WORK/fine.qz" "$WORK/fine2.qz"

# A time step that is none.
for dt in 0 -1 nan inf 1e308; do
    expect_status 1 "--dt $dt" -- "$QZTOOL" import "$DATA/lj-melt.dump" --dt "$dt" -o "$WORK/x.dat" -q
    expect_text "$WORK/err" "expected a positive time" "--dt $dt: the message"
done

# Usage errors.
"$QZTOOL" make "$DATA/lj-melt.dump" --from pdb -o "$WORK/x.qz" 2>/dev/null
if [ $? -eq 2 ]; then pass; else fail "--from pdb is no usage error"; fi

"$QZTOOL" make "$DATA/lj-melt.dump" --group1 type:1 -o "$WORK/x.qz" 2>/dev/null
if [ $? -eq 2 ] && [ ! -e "$WORK/x.qz" ]; then pass; else fail "--group1 without --from is no usage error"; fi

finish
