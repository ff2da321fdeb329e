#!/usr/bin/env bash
# make --from on several threads against one: the same QZ bytes on 1, 2, 4
# and 8 threads for every trajectory format (a LAMMPS dump whose ids are
# shuffled anew each frame, XYZ, .gro, a gzip dump), and for a table of bad
# inputs the same exit status, messages and kept file on 1, 2 and 4 threads.
# Usage: make_from_threads_test.sh PATH/TO/qztool
set -u
QZTOOL=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib.sh"

# Eight frames of 300 atoms (types 1 and 2) drifting in a box that grows a
# little each frame, written as a LAMMPS dump with ids in a new order each
# frame, as extended XYZ and as .gro.
python3 - "$WORK" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(7)
atoms, frames = 300, 8
pos = [[random.uniform(0, 10) for _ in range(3)] for _ in range(atoms)]
with open(f"{work}/run.dump", "w") as dump, open(f"{work}/run.extxyz", "w") as xyz, \
        open(f"{work}/run.gro", "w") as gro:
    for f in range(frames):
        side = 10 + 0.1 * f
        dump.write(f"ITEM: TIMESTEP\n{100 * f}\nITEM: NUMBER OF ATOMS\n{atoms}\n"
                   "ITEM: BOX BOUNDS pp pp pp\n" + f"0 {side}\n" * 3 + "ITEM: ATOMS id type x y z\n")
        order = list(range(atoms))
        random.shuffle(order)
        for i in order:
            dump.write(f"{i + 1} {1 + i % 2} {pos[i][0]:.5f} {pos[i][1]:.5f} {pos[i][2]:.5f}\n")
        xyz.write(f"{atoms}\nLattice=\"{side} 0 0 0 {side} 0 0 0 {side}\" Properties=species:S:1:pos:R:3 "
                  f"Time={0.5 * f}\n")
        gro.write(f"drifting atoms t= {0.5 * f}\n{atoms:5d}\n")
        for i in range(atoms):
            xyz.write(f"{'Ar' if i % 2 else 'Ne'} {pos[i][0]:.5f} {pos[i][1]:.5f} {pos[i][2]:.5f}\n")
            x, y, z = (c / 10 for c in pos[i])
            gro.write(f"{i + 1:5d}{'AR':<5}{'AR':>5}{i + 1:5d}{x:8.3f}{y:8.3f}{z:8.3f}\n")
        gro.write(f"{side / 10:10.5f}{side / 10:10.5f}{side / 10:10.5f}\n")
        for p in pos:
            for axis in range(3):
                p[axis] = (p[axis] + random.uniform(-0.3, 0.3)) % side
PY
gzip -c "$WORK/run.dump" >"$WORK/run.dump.gz"
bonds=(--set NBond=3000 --set BondLength11=1.2 --set BondLength12=1.3 --set BondLength22=1.4)

# run NAME THREADS FILE OPTIONS...: make --from FILE; its exit status, its
# messages and its output (or "none") go to $WORK/NAME.THREADS.*.
run() {
    local name=$1 threads=$2 file=$3
    shift 3
    "$QZTOOL" make "$file" --from auto --threads "$threads" -o "$WORK/out.qz" -q "$@" 2>"$WORK/$name.$threads.err"
    echo $? >"$WORK/$name.$threads.status"
    if [ -e "$WORK/out.qz" ]; then
        mv "$WORK/out.qz" "$WORK/$name.$threads.qz"
    else
        echo none >"$WORK/$name.$threads.qz"
    fi
}

# same_as_one_thread NAME THREADS...: each run left what the one-thread run did.
same_as_one_thread() {
    local name=$1 threads
    shift
    for threads in "$@"; do
        local differs=""
        for part in status err qz; do
            cmp -s "$WORK/$name.1.$part" "$WORK/$name.$threads.$part" || differs="$differs $part"
        done
        if [ -z "$differs" ]; then pass; else
            fail "$name on $threads threads: the$differs differ from one thread"
            diff "$WORK/$name.1.err" "$WORK/$name.$threads.err" | sed 's/^/  /'
        fi
    done
}

# Good inputs: the same bytes on every number of threads.
for file in run.dump run.extxyz run.gro run.dump.gz; do
    options=(--group1 type:1)
    case $file in *.extxyz) options=(--group1 element:Ar) ;; *.gro) options=(--scale 10) ;; esac
    for threads in 1 2 4 8; do run "$file" $threads "$WORK/$file" "${options[@]}" "${bonds[@]}"; done
    if [ "$(cat "$WORK/$file.1.status")" = 0 ] && [ "$(head -c 4 "$WORK/$file.1.qz")" != none ]; then pass; else
        fail "$file: no file on one thread"; cat "$WORK/$file.1.err"
    fi
    same_as_one_thread "$file" 2 4 8
done
if cmp -s "$WORK/run.dump.1.qz" "$WORK/run.dump.gz.1.qz"; then pass; else
    fail "the gzip dump differs from the plain one"
fi

# Bad inputs, each an edit of a good file by awk: the kind, the file, the
# awk program, a part of the one-thread messages. Frames 1 and 2 are read
# when the trajectory opens, later frames by the run itself.
# atom LINES HEAD F I: the line of atom I (from 1; head lines before it for
# I <= 0) of frame F in a file of LINES lines a frame, HEAD of them before
# the atoms.
atom() { echo $(( ($3 - 1) * $1 + $2 + $4 )); }
D="309 9"
X="302 2"
G="303 2"
cases=(
    "a bad number in frame 3|run.dump|NR==$(atom $D 3 15){\$3=\"1.2.3\"}|frame 3, line $(atom $D 3 15): '1.2.3' is not a number."
    "a bad number in frame 2|run.dump|NR==$(atom $D 2 15){\$4=\"x\"}|frame 2, line $(atom $D 2 15):"
    "two bad frames: the first is told|run.dump|NR==$(atom $D 6 15){\$5=\"nan?\"} NR==$(atom $D 5 300){\$5=\"nan?\"}|frame 5, line $(atom $D 5 300)"
    "a bad number before a bad id in one frame|run.dump|NR==$(atom $D 4 20){\$3=\"q\"} NR==$(atom $D 4 30){\$1=\"0\"}|line $(atom $D 4 20): 'q'"
    "an atom id twice|run.dump|NR==$(atom $D 4 30){\$1=\"5\"} NR==$(atom $D 4 31){\$1=\"5\"}|atom id 5 appears twice."
    "an id that is not in the first frame|run.dump|NR==$(atom $D 7 1){\$1=\"999\"}|atom id 999 is not in the first frame"
    "a line short of values|run.dump|NR==$(atom $D 5 9){\$0=\"1 2 3\"}|the line holds 3 values, the ATOMS line names 5."
    "a frame cut short|run.dump|NR<$(atom $D 6 120)|ends inside frame 6; the 5 complete frames"
    "a frame cut inside its head|run.dump|NR<$(atom $D 7 -4)|ends inside frame 7; the 6 complete frames"
    "a changed atom count|run.dump|NR==$(atom $D 5 -5){\$0=\"299\"} NR==$(atom $D 5 300){next}|frame 5, line $(atom $D 5 0): the frame has 299 atoms"
    "an atom line lost|run.dump|NR==$(atom $D 4 100){next}|the frame ends after 299 atom lines, but its NUMBER OF ATOMS is 300."
    "an empty box after a bad number|run.dump|NR==$(atom $D 4 -3){\$0=\"3 3\"} NR==$(atom $D 4 8){\$4=\"y\"}|frame 4, line $(atom $D 4 8): 'y'"
    "an empty box|run.dump|NR==$(atom $D 4 -3){\$0=\"3 3\"}|frame 4: the box is empty on x."
    "no box and a bad number|run.dump|NR>=$(atom $D 5 -4){if (NR<=$(atom $D 5 -1)) next} NR==$(atom $D 5 2){\$3=\"z\"}|frame 5, line $(atom $D 5 -4): the frame has no ITEM: BOX BOUNDS."
    "a bad step|run.dump|NR==$(atom $D 6 -7){\$0=\"5x\"}|'5x' is not a number."
    "an uneven spacing|run.dump|NR==$(atom $D 6 -7){\$0=\"507\"}|frame 6 is at step 507"
    "a bad number in XYZ|run.extxyz|NR==$(atom $X 4 2 ){\$2=\"1e\"}|frame 4, line $(atom $X 4 2): '1e' is not a number."
    "XYZ cut short|run.extxyz|NR<$(atom $X 5 200)|ends inside frame 5; the 4 complete frames"
    "a bad number in .gro|run.gro|NR==$(atom $G 3 7){\$0=substr(\$0,1,20) \"   x.yyy\" substr(\$0,29)}|frame 3, line $(atom $G 3 7): 'x.yyy'"
    "a .gro frame short of a line|run.gro|NR==$(atom $G 5 50){next}|frame 5, line $(atom $G 5 300):"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what file program told <<<"$entry"
    name=$(echo "$what" | tr -c 'a-z0-9\n' '-')
    awk "$program{print}" "$WORK/$file" >"$WORK/$name.${file#run.}"
    options=()
    case $file in *.gro) options=(--scale 10) ;; esac
    for threads in 1 2 4; do run "$name" $threads "$WORK/$name.${file#run.}" "${options[@]}" "${bonds[@]}"; done
    expect_text "$WORK/$name.1.err" "$told" "$what, one thread"
    same_as_one_thread "$name" 2 4
done

# The scenes before A passed over: a bad frame among them is not read, a bad
# frame after them is.
awk "NR==$(atom $D 3 15){\$3=\"1.2.3\"} NR==$(atom $D 7 15){\$3=\"?\"} {print}" "$WORK/run.dump" >"$WORK/passed.dump"
for threads in 1 2 4; do run passed $threads "$WORK/passed.dump" --scenes 4-8 "${bonds[@]}"; done
expect_text "$WORK/passed.1.err" "frame 7, line $(atom $D 7 15): '?'" "a bad frame after scenes passed over"
same_as_one_thread passed 2 4

# A mask file that ends inside scene 4 (150 colours a scene after the
# first), alone and with a bad number in frame 4, which is read first.
awk 'BEGIN { for (i = 0; i < 340; ++i) print i % 16 }' >"$WORK/mask.dat"
awk "NR==$(atom $D 4 15){\$3=\"1.2.3\"} {print}" "$WORK/run.dump" >"$WORK/bad4.dump"
for threads in 1 2 4; do
    run mask $threads "$WORK/run.dump" --group1 type:1 --mask "$WORK/mask.dat" "${bonds[@]}"
    run maskAndFrame $threads "$WORK/bad4.dump" --group1 type:1 --mask "$WORK/mask.dat" "${bonds[@]}"
done
expect_text "$WORK/mask.1.err" "mask.dat\" ends inside scene 4" "the mask ends"
expect_text "$WORK/maskAndFrame.1.err" "frame 4, line $(atom $D 4 15): '1.2.3'" "a bad frame before the mask's end"
same_as_one_thread mask 2 4
same_as_one_thread maskAndFrame 2 4

finish
