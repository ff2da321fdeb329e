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

for entry in "${cases[@]}"; do
    IFS='|' read -r file option_text box <<<"$entry"
    read -r -a options <<<"$option_text"
    if ! "$QZTOOL" import "$DATA/$file" -o "$WORK/imported.dat" "${options[@]}" -q 2>"$WORK/err"; then
        fail "import $file"; cat "$WORK/err"; continue
    fi
    for width in "" --qz16; do
        "$QZTOOL" make "$WORK/imported.dat" --setup "$WORK/imported.ini" -o "$WORK/a.qz" $width "${make_options[@]}" \
            2>/dev/null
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

# Usage errors.
"$QZTOOL" make "$DATA/lj-melt.dump" --from pdb -o "$WORK/x.qz" 2>/dev/null
if [ $? -eq 2 ]; then pass; else fail "--from pdb is no usage error"; fi

"$QZTOOL" make "$DATA/lj-melt.dump" --group1 type:1 -o "$WORK/x.qz" 2>/dev/null
if [ $? -eq 2 ] && [ ! -e "$WORK/x.qz" ]; then pass; else fail "--group1 without --from is no usage error"; fi

finish
