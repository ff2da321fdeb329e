#!/usr/bin/env bash
# qztool at the edges: failed writes, signals, replaced outputs, pipes,
# hostile sizes, the make refusals and the messages.
# Usage: qztool_edges_test.sh PATH/TO/qztool
set -u
QZTOOL=$1
WORK=$(mktemp -d)
# Memory bounds for the hostile inputs. AddressSanitizer reserves terabytes
# of address space at start, so under it the bound is left to ASan itself.
if ldd "$QZTOOL" 2>/dev/null | grep -q libasan; then
    MEMORY_KB=unlimited SMALL_MEMORY_KB=unlimited
else
    MEMORY_KB=1000000 SMALL_MEMORY_KB=500000
fi
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib.sh"
has() { grep -qF -- "$2" "$1"; }  # has FILE TEXT
status_is() { [ "$1" -eq "$2" ] || { echo "  exit $1, wanted $2; stderr:"; sed 's/^/    /' "$WORK/err"; false; }; }

# A complete QZ file by `info`, or an absent one.
complete_or_absent() {
    [ ! -e "$1" ] && return 0
    "$QZTOOL" info "$1" >"$WORK/info" 2>&1 && grep -q ": complete$" "$WORK/info"
}
scenes_of() { "$QZTOOL" info "$1" | sed -n 's/^NScene: *//p'; }

# pos_file PATH ATOMS SCENES [SPACING]: atoms on a line SPACING apart.
pos_file() {
    python3 - "$@" <<'PY'
import sys
path, atoms, scenes = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
spacing = float(sys.argv[4]) if len(sys.argv) > 4 else 0.01
with open(path, "w") as f:
    for k in range(scenes):
        for i in range(atoms):
            f.write(f"{(i * spacing) % 50:.2f} {k * 0.01:.2f} 1.00\n")
PY
}
# make_args ATOMS SCENES: the fields of a run over pos_file's file.
make_args() {
    echo --set MolType=1 --set NMol1=$(($1 - 10)) --set NMol2=10 --set NScene=$2 \
        --set Vlx2=50 --set Vly2=50 --set Vlz2=50 -q
}

pos_file "$WORK/big.dat" 2000 30
BIG=$(make_args 2000 30)
"$QZTOOL" make "$WORK/big.dat" $BIG -o "$WORK/old.qz" --qz16 || echo "FAIL: the reference run"

# 1. A write that fails keeps only what reached the disk, and says so.
test_write_failures() {
    local kb
    for kb in 0 1 100 500; do
        cp "$WORK/old.qz" "$WORK/out.qz"
        # stderr through a pipe: the limit would hold for a file there too.
        (trap '' XFSZ; ulimit -f "$kb"; exec "$QZTOOL" make "$WORK/big.dat" $BIG -o "$WORK/out.qz") 2>&1 |
            cat >"$WORK/err"
        check "ulimit -f $kb: exit 1" -- status_is "${PIPESTATUS[0]}" 1
        check "ulimit -f $kb: the system's reason" -- has "$WORK/err" "File too large"
        if has "$WORK/err" "Nothing could be kept"; then
            check "ulimit -f $kb: the old file is untouched" -- cmp -s "$WORK/old.qz" "$WORK/out.qz"
        else
            check "ulimit -f $kb: the output is complete" -- complete_or_absent "$WORK/out.qz"
            local kept
            kept=$(scenes_of "$WORK/out.qz")
            check "ulimit -f $kb: the true number" -- has "$WORK/err" "keeps the $kept complete scene"
            check "ulimit -f $kb: a scene at least" -- test "$kept" -ge 1
            check "ulimit -f $kb: never longer than the limit" -- \
                test "$(stat -c %s "$WORK/out.qz")" -le $((kb * 1024))
        fi
        check "ulimit -f $kb: no temporary file left" -- test -z "$(ls -A "$WORK" | grep '^\.out\.qz')"
    done
    "$QZTOOL" convert "$WORK/old.qz" -o /dev/full 2>"$WORK/err"
    check "a full disk: exit 1" -- status_is $? 1
    check "a full disk: the system's reason" -- has "$WORK/err" "No space left on device"
}

# 2 and 3. Signals at points of a run: before its first scene, and later
# on. The run stops at its next scene: exit 128 + the signal's number, and
# a complete file of the scenes before it, or, when none was complete, the
# older file as it was (as SIGKILL always leaves it).
test_signals() {
    pos_file "$WORK/long.dat" 20000 100
    local LONG sig delay want
    LONG=$(make_args 20000 100)
    for sig in TERM HUP INT KILL; do
        for delay in 0.05 0.3 0.8; do
            cp "$WORK/old.qz" "$WORK/out.qz"
            "$QZTOOL" make "$WORK/long.dat" $LONG --threads 1 -o "$WORK/out.qz" 2>"$WORK/err" &
            local pid=$!
            sleep "$delay"
            kill -s "$sig" "$pid"
            wait "$pid"
            local got=$?
            case $sig in TERM) want=143 ;; HUP) want=129 ;; INT) want=130 ;; KILL) want=137 ;; esac
            [ "$got" -eq 0 ] && continue  # the run was done before the signal came
            check "SIG$sig after ${delay}s: exit $want" -- status_is "$got" "$want"
            # Killed, signalled before qztool listened, or before its run began.
            if [ "$sig" = KILL ] || [ ! -s "$WORK/err" ] || [ "$(cat "$WORK/err")" = "Stopped by SIG$sig." ]; then
                check "SIG$sig after ${delay}s, killed: the older file is intact" -- cmp -s "$WORK/old.qz" "$WORK/out.qz"
                rm -f "$WORK"/.out.qz.*  # what a killed run leaves
            elif has "$WORK/err" "nothing could be kept"; then
                check "SIG$sig after ${delay}s: nothing kept, the older file is intact" -- cmp -s "$WORK/old.qz" "$WORK/out.qz"
                check "SIG$sig after ${delay}s: the message" -- \
                    has "$WORK/err" "Stopped by SIG$sig; nothing could be kept; \"$WORK/out.qz\" was left as it was."
            else
                local kept
                kept=$(scenes_of "$WORK/out.qz")
                check "SIG$sig after ${delay}s: a complete file" -- complete_or_absent "$WORK/out.qz"
                check "SIG$sig after ${delay}s: fewer scenes than the run's" -- test "$kept" -ge 1 -a "$kept" -lt 100
                check "SIG$sig after ${delay}s: the message" -- \
                    has "$WORK/err" "Stopped by SIG$sig; \"$WORK/out.qz\" keeps the $kept complete scene"
            fi
            check "SIG$sig after ${delay}s: no temporary file left" -- test -z "$(ls -A "$WORK" | grep '^\.out\.qz')"
        done
    done
    # Text outputs say what they hold after a stop: topos writes in place.
    "$QZTOOL" make "$WORK/long.dat" $LONG -o "$WORK/long.qz" -q
    "$QZTOOL" topos "$WORK/long.qz" -o "$WORK/t.dat" -q 2>"$WORK/err" &
    local pid=$!
    sleep 0.3
    kill -s TERM "$pid"
    wait "$pid"
    local got=$?
    # Signalled before qztool listened or its run began, it says nothing of the file.
    if [ "$got" -ne 0 ] && [ -s "$WORK/err" ] && [ "$(cat "$WORK/err")" != "Stopped by SIGTERM." ]; then
        check "topos stopped: exit 143" -- status_is "$got" 143
        check "topos stopped: what the file holds" -- has "$WORK/err" "Stopped by SIGTERM; \"$WORK/t.dat\" holds the "
    fi
    # A stopped import keeps the frames it read, and says how many.
    awk 'BEGIN { for (f = 0; f < 2000; ++f) {
        printf "ITEM: TIMESTEP\n%d\nITEM: NUMBER OF ATOMS\n500\nITEM: BOX BOUNDS pp pp pp\n0 20\n0 20\n0 20\n", f * 10
        print "ITEM: ATOMS id x y z"
        for (i = 1; i <= 500; ++i) printf "%d %.3f %.3f %.3f\n", i, (i * 7 % 200) / 10, (i * 13 % 200) / 10, f % 200 / 10 } }' \
        >"$WORK/long.dump"
    "$QZTOOL" import "$WORK/long.dump" -o "$WORK/i.dat" -q 2>"$WORK/err" &
    pid=$!
    sleep 0.1
    kill -s TERM "$pid"
    wait "$pid"
    got=$?
    # A signal before qztool listened, or before the output exists (a slow
    # build), keeps nothing to speak of.
    if [ "$got" -ne 0 ] && { [ ! -s "$WORK/err" ] || [ "$(cat "$WORK/err")" = "Stopped by SIGTERM." ]; }; then
        check "import stopped early: exit 143" -- status_is "$got" 143
        check "import stopped early: no output" -- test ! -e "$WORK/i.dat"
    elif [ "$got" -ne 0 ]; then
        check "import stopped: exit 143" -- status_is "$got" 143
        local frames
        frames=$(head -1 "$WORK/i.dat" | awk '{ print $4 }')
        check "import stopped: what the file keeps" -- \
            has "$WORK/err" "Stopped by SIGTERM; \"$WORK/i.dat\" keeps the $frames frames read before it."
    fi
    # One signal ends a wait before the run began, one that would not end by
    # itself: a FIFO no one writes to, as input or output.
    mkfifo "$WORK/nobody.fifo"
    local command
    for command in "convert $WORK/nobody.fifo -o $WORK/f.qz" "convert $WORK/old.qz -o $WORK/nobody.fifo" \
        "make $WORK/long.dat --setup $WORK/nobody.fifo -o $WORK/f.qz"; do
        $QZTOOL $command 2>"$WORK/err" &
        local pid=$!
        sleep 0.5
        kill -s TERM "$pid"
        sleep 1
        if kill -0 "$pid" 2>/dev/null; then
            fail "${command%% *} waiting on a FIFO: one SIGTERM did not end it"
            kill -s KILL "$pid"
        else
            wait "$pid"
            check "${command%% *} waiting on a FIFO: exit 143" -- status_is $? 143
            check "${command%% *} waiting on a FIFO: the message" -- has "$WORK/err" "Stopped by SIGTERM."
        fi
        check "${command%% *} waiting on a FIFO: no output" -- test ! -e "$WORK/f.qz"
    done
}

# Two runs on one output each leave a complete file of one run.
test_concurrent_runs() {
    "$QZTOOL" make "$WORK/big.dat" $BIG -o "$WORK/ref32.qz"
    local trial
    for trial in 1 2 3; do
        "$QZTOOL" make "$WORK/big.dat" $BIG -o "$WORK/both.qz" --qz16 &
        "$QZTOOL" make "$WORK/big.dat" $BIG -o "$WORK/both.qz" &
        wait
        check "two runs, trial $trial: the file of one run" -- \
            eval 'cmp -s "$WORK/both.qz" "$WORK/old.qz" || cmp -s "$WORK/both.qz" "$WORK/ref32.qz"'
    done
}

# 5, 6 and 7. Pipes, FIFOs, /dev/zero and huge counts, with little memory.
test_hostile_inputs() {
    python3 - "$WORK/huge.qz" "$WORK/wide.qz" <<'PY'
import struct, sys
sig = b"QZ-32 /Halvern-Ostrak Laboratory"
open(sys.argv[1], "wb").write(sig + struct.pack("<4i8d", *([2**31 - 1] * 4), *([0.0] * 8)))
# One size entry, then scenes of 2^31-1 atoms.
open(sys.argv[2], "wb").write(sig + struct.pack("<4i8d", 1, 2**31 - 1, 0, 1, *([0.0] * 8)) + struct.pack("<d", 1))
PY
    "$QZTOOL" info "$WORK/huge.qz" >"$WORK/out"
    check "2^31-1 counts: no negative length" -- eval '! grep -q -- "-[0-9]" "$WORK/out"'
    check "2^31-1 counts: not complete" -- eval '! grep -q ": complete" "$WORK/out"'
    local input
    for input in huge wide; do
        (ulimit -v $MEMORY_KB; cat "$WORK/$input.qz" <(head -c 2400000 /dev/zero) |
            timeout 60 "$QZTOOL" scenes /dev/stdin -o "$WORK/p.qz") 2>"$WORK/err"
        check "$input header through a pipe: exit 1" -- status_is $? 1
        check "$input header through a pipe: no C++ name" -- eval '! grep -q "std::\|vector\|bad_alloc" "$WORK/err"'
        check "$input header through a pipe: no output" -- test ! -e "$WORK/p.qz"
    done
    check "a pipe too short for its first scene says so" -- has "$WORK/err" "ends inside scene 1"
    # A short pipe is refused as a short file is, before its header sizes anything.
    python3 -c "
import struct, sys
sys.stdout.buffer.write(b'QZ-32 /Halvern-Ostrak Laboratory' + struct.pack('<4i8d', 1, 2**27, 0, 1, *([0.0] * 8)) + b'x' * 1000)" \
        >"$WORK/short.qz"
    (ulimit -v $SMALL_MEMORY_KB; cat "$WORK/short.qz" | "$QZTOOL" scenes /dev/stdin -o "$WORK/p.qz") 2>"$WORK/err"
    check "a short pipe: exit 1" -- status_is $? 1
    check "a short pipe: the first scene is missing" -- has "$WORK/err" "ends inside scene 1 of the 1"
    check "a short pipe: no output" -- test ! -e "$WORK/p.qz"
    cat "$WORK/old.qz" | "$QZTOOL" convert /dev/stdin -o "$WORK/p.qz" -q
    "$QZTOOL" convert "$WORK/old.qz" -o "$WORK/f32.qz" -q
    check "a whole pipe converts as the file does" -- cmp -s "$WORK/p.qz" "$WORK/f32.qz"
    "$QZTOOL" convert "$WORK/old.qz" -o /dev/stdout -q | cat >"$WORK/p.qz"
    check "/dev/stdout on a pipe as output: written in place" -- cmp -s "$WORK/p.qz" "$WORK/f32.qz"

    "$QZTOOL" make "$WORK/big.dat" $BIG -o "$WORK/i.qz"
    cat "$WORK/i.qz" | "$QZTOOL" info /dev/stdin >"$WORK/out"
    check "info of a pipe: its true length" -- has "$WORK/out" "Length:   $(stat -c %s "$WORK/i.qz") bytes"
    cat "$WORK/i.qz" | "$QZTOOL" stats /dev/stdin >/dev/null 2>"$WORK/err"
    check "stats of a pipe: refused" -- status_is $? 1
    check "stats of a pipe: why" -- has "$WORK/err" "\"/dev/stdin\" is not a regular file"

    mkfifo "$WORK/pos.fifo"
    timeout 10 "$QZTOOL" make "$WORK/pos.fifo" $BIG -o "$WORK/f.qz" 2>"$WORK/err"
    check "a FIFO as position file: refused" -- status_is $? 1
    check "a FIFO: the sentence" -- has "$WORK/err" "cannot be read again"
    (ulimit -v $MEMORY_KB; timeout 20 "$QZTOOL" make /dev/zero $BIG -o "$WORK/f.qz") 2>"$WORK/err"
    check "/dev/zero as position file: refused" -- status_is $? 1
    (ulimit -v $MEMORY_KB; timeout 20 "$QZTOOL" make "$WORK/big.dat" --setup /dev/zero $BIG -o "$WORK/f.qz") 2>"$WORK/err"
    check "/dev/zero as setup file: refused" -- status_is $? 1
    check "/dev/zero as setup file: too large" -- has "$WORK/err" "too large for a setup file"
    check "no output for refused inputs" -- test ! -e "$WORK/f.qz"
}

# 4, 6, 8, 9. Make refusals, before any output exists.
test_make_refusals() {
    printf 'Mol. Type\r\n' >"$WORK/s.ini"
    cp "$WORK/s.ini" "$WORK/s.ini.orig"
    printf '0 0 0\n' >"$WORK/tiny.dat"
    local name args want text
    while IFS='|' read -r name want text args; do
        eval "set -- $args"
        rm -f "$WORK/r.qz"
        timeout 60 "$QZTOOL" make "$@" -q >"$WORK/out" 2>"$WORK/err"
        check "$name: exit $want" -- status_is $? "$want"
        check "$name: the message" -- has "$WORK/err" "$text"
        [ "$want" -ne 0 ] && check "$name: no output" -- test ! -e "$WORK/r.qz"
    done <<EOT
setup file as output|1|is an input of this operation|"$WORK/tiny.dat" --setup "$WORK/s.ini" -o "$WORK/s.ini"
too short for one scene|1|too few for one scene of 300000000 atoms|"$WORK/tiny.dat" --set MolType=0 --set NMol1=300000000 --set NScene=1 -o "$WORK/r.qz"
MolType 0, huge and short|1|too few for one scene|"$WORK/tiny.dat" --set MolType=1000 --set NMol1=300000 --set NScene=5 -o "$WORK/r.qz"
infinite region with bonds|1|region size in x is not a finite number|"$WORK/tiny.dat" --set MolType=1 --set NMol1=1 --set NScene=1 --set NBond=1 --set Vlx1=-1e308 --set Vlx2=1e308 --set Vly2=5 --set Vlz2=5 -o "$WORK/r.qz"
unreadable head|1|the head item "Mol. Type"|"$WORK/big.dat" --setup "$WORK/s.ini" $BIG -o "$WORK/r.qz"
EOT
    printf '3.0 1 1\n' >"$WORK/head.dat"
    "$QZTOOL" make "$WORK/head.dat" --setup "$WORK/s.ini" -o "$WORK/h.qz" -q 2>"$WORK/err"
    check "3.0 as a count: the item is named" -- has "$WORK/err" "holds '3.0' where the head item \"Mol. Type\" needs a number"
    check "the setup file is untouched" -- cmp -s "$WORK/s.ini" "$WORK/s.ini.orig"
    "$QZTOOL" make "$WORK/tiny.dat" --set MolType=1 --set NMol1=100000000 --set NScene=0 -o "$WORK/n0.qz" -q
    check "NScene 0: no scene buffers, a small file" -- test "$(stat -c %s "$WORK/n0.qz")" -eq 120
}

# 10 and 12. Messages, usage errors and the terminal.
test_messages() {
    printf '0 0 0\n1 2 \0x\n' >"$WORK/nul.dat"
    "$QZTOOL" make "$WORK/nul.dat" --set MolType=1 --set NMol1=2 --set NScene=1 -o "$WORK/m.qz" -q 2>"$WORK/err"
    check "a NUL byte is shown, not cutting the message" -- has "$WORK/err" "'\\x00x' where the z coordinate of atom 2 in scene 1 needs a number"
    "$QZTOOL" convert "$WORK/new
line.qz" -o "$WORK/m.qz" 2>"$WORK/err"
    check "a line feed in a path is escaped" -- test "$(wc -l <"$WORK/err")" -eq 1
    check "a line feed in a path is escaped as \\n" -- has "$WORK/err" 'new\nline.qz is not QZ file!'
    cp "$WORK/old.qz" "$WORK/$(printf '\377').qz"
    "$QZTOOL" info --json "$WORK/$(printf '\377').qz" >"$WORK/out"
    check "info --json stays valid UTF-8" -- python3 -c 'import json,sys; json.loads(open(sys.argv[1], encoding="utf-8").read())' "$WORK/out"
    "$QZTOOL" convert "$WORK/old.qz" -o= 2>"$WORK/err"
    check "-o= is a usage error" -- status_is $? 2
    check "no file named =" -- test ! -e "$WORK/="
    "$QZTOOL" make "$WORK/big.dat" $BIG --mask= -o "$WORK/m.qz" 2>"$WORK/err"
    check "an empty --mask= is a usage error" -- status_is $? 2
    "$QZTOOL" --version >"$WORK/out" 2>&1
    check "--version" -- status_is $? 0
    check "--version prints the version" -- has "$WORK/out" "1.03"

    # On a terminal a message first ends the progress line. Close atoms and
    # one bond record: the table overflows in scene 1 of 3.
    pos_file "$WORK/close.dat" 50 3 1.0
    TERM=xterm script -qec "'$QZTOOL' make '$WORK/close.dat' --set MolType=1 --set NMol1=50 --set NScene=3 \
        --set NBond=1 --set Vlx2=60 --set Vly2=60 --set Vlz2=60 -o '$WORK/o.qz'" /dev/null >"$WORK/tty" 2>&1
    tr -d '\r' <"$WORK/tty" >"$WORK/tty.txt"
    check "the message starts its own line" -- grep -q '^Bond number exceeded the limit! Scene 1 needed' "$WORK/tty.txt"
    check "no dead progress line between two messages" -- \
        eval "grep -A1 '^Bond number exceeded' '$WORK/tty.txt' | tail -1 | grep -q 'keeps the 1 scene written'"
    check "the message says what the output kept" -- \
        has "$WORK/tty.txt" "keeps the 1 scene written; the last holds only the 1 bond record that fit."
    check "the line is cleared to its end" -- grep -q $'\x1b\\[K' "$WORK/tty.txt"
}

# A run that keeps no complete scene puts no file in place: an older file
# stays as it was, and without one no file is made.
test_nothing_kept() {
    printf 'nan 0.0 1.0\n0.5 0.0 1.0\n' >"$WORK/nan.dat"
    head -c 30000 "$WORK/big.dat" >"$WORK/cut.dat"
    local name args older
    while IFS='|' read -r name args; do
        for older in 0 1; do
            rm -f "$WORK/keep.qz"
            [ "$older" -eq 1 ] && cp "$WORK/old.qz" "$WORK/keep.qz"
            eval "\"$QZTOOL\" make $args -o \"$WORK/keep.qz\" -q" 2>"$WORK/err"
            check "$name (older file: $older): exit 1" -- status_is $? 1
            check "$name (older file: $older): the message" -- \
                has "$WORK/err" "Nothing could be kept; \"$WORK/keep.qz\" was left as it was."
            if [ "$older" -eq 1 ]; then
                check "$name: the older file stays" -- cmp -s "$WORK/old.qz" "$WORK/keep.qz"
            else
                check "$name: no file is made" -- test ! -e "$WORK/keep.qz"
            fi
        done
    done <<EOT
input ends inside scene 1|"$WORK/cut.dat" $BIG
nan as the first coordinate|"$WORK/nan.dat" --set MolType=1 --set NMol1=2 --set NScene=1 --set Vlx2=5 --set Vly2=5 --set Vlz2=5
EOT
}

# A bond table that overflows fails the run in whichever scene: scene k of
# three holds k + 1 bonds, so NBond k overflows in scene k.
test_overflows() {
    python3 - "$WORK/bonds.dat" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for k in range(1, 4):
        for i in range(10):
            pair, second = divmod(i, 2)
            x = 5.0 * pair + (0.5 if pair <= k else 2.5) * second
            f.write(f"{x:.2f} 1.00 1.00\n")
PY
    local k
    for k in 1 2 3; do
        "$QZTOOL" make "$WORK/bonds.dat" --set MolType=1 --set NMol1=10 --set NScene=3 --set NBond=$k \
            --set BondLength11=1.0 --set Vlx2=60 --set Vly2=60 --set Vlz2=60 -o "$WORK/b.qz" -q 2>"$WORK/err"
        check "overflow in scene $k of 3: exit 1" -- status_is $? 1
        check "overflow in scene $k: the scene and the records it needed" -- \
            has "$WORK/err" "Bond number exceeded the limit! Scene $k needed $((k + 1)) bond records; NBond is $k."
        check "overflow in scene $k: how to ask for more" -- has "$WORK/err" "--set NBond=$((k + 1))"
        check "overflow in scene $k: the scenes written" -- test "$(scenes_of "$WORK/b.qz")" -eq "$k"
    done
}

# Whatever prints to standard output fails when it cannot be written.
test_full_stdout() {
    local args
    for args in "info $WORK/old.qz" "info --json $WORK/old.qz" "stats $WORK/old.qz" "stats --csv $WORK/old.qz" \
        "--version" "--help"; do
        # shellcheck disable=SC2086
        "$QZTOOL" $args >/dev/full 2>"$WORK/err"
        check "$args > /dev/full: exit 1" -- status_is $? 1
        check "$args > /dev/full: the system's reason" -- \
            has "$WORK/err" "Cannot write the standard output: No space left on device."
    done
    "$QZTOOL" topos "$WORK/old.qz" -o /dev/full -q 2>"$WORK/err"
    check "topos to a full disk: exit 1" -- status_is $? 1
    check "topos to a full disk: the quoted path and the reason" -- \
        has "$WORK/err" 'Cannot write the file "/dev/full": No space left on device.'
}

# Inputs that would block or never end, under `timeout`: refused at once.
test_endless_inputs() {
    mkfifo "$WORK/m.fifo"
    local mask
    for mask in "$WORK/m.fifo" /dev/zero; do
        timeout 10 "$QZTOOL" make "$WORK/big.dat" $BIG --mask="$mask" -o "$WORK/e.qz" 2>"$WORK/err"
        check "$mask as mask file: refused at once" -- status_is $? 1
        check "$mask as mask file: the sentence" -- has "$WORK/err" "is not a regular file"
    done
    { printf '0 0 0\n'; head -c 2000000 /dev/zero | tr '\0' 7; } >"$WORK/word.dat"
    (ulimit -v $MEMORY_KB; timeout 20 "$QZTOOL" make "$WORK/word.dat" $BIG -o "$WORK/e.qz") 2>"$WORK/err"
    check "a 2 MB word: refused" -- status_is $? 1
    check "a 2 MB word: the sentence" -- has "$WORK/err" "holds a word of more than 1 MB where"
    check "no output for endless inputs" -- test ! -e "$WORK/e.qz"
}

# The memory of every buffer a run holds is asked for before the output exists.
test_memory() {
    (ulimit -v $MEMORY_KB; timeout 60 "$QZTOOL" make "$WORK/big.dat" $BIG --set NBond=2000000000 --threads 3 \
        -o "$WORK/mem.qz") 2>"$WORK/err"
    check "a huge NBond: refused" -- status_is $? 1
    check "a huge NBond: the counts" -- has "$WORK/err" \
        "The run holds 4 scenes of 2000 atoms (MolType 1 x NMol 2000) and 2000000000 bond records at once"
    check "a huge NBond: the GB" -- has "$WORK/err" "GB of memory, more than the"
    check "a huge NBond: no output" -- test ! -e "$WORK/mem.qz"
}

# Make without the counts, and the usage messages in words.
test_missing_counts() {
    "$QZTOOL" make "$WORK/big.dat" -o "$WORK/c.qz" 2>"$WORK/err"
    check "no setup file: refused" -- status_is $? 1
    check "no setup file: what is missing and how to give it" -- has "$WORK/err" \
        "Nothing gives MolType, NMol1 and NScene for \"$WORK/big.dat\": read them from its head with --setup FILE.ini"
    check "no setup file: no output" -- test ! -e "$WORK/c.qz"
    "$QZTOOL" make "$WORK/big.dat" --set MolType=1 --set NMol1=5 -o "$WORK/c.qz" 2>"$WORK/err"
    check "NScene missing: named alone" -- has "$WORK/err" "Nothing gives NScene for"
    printf 'Mol. Type\r\nNum. of Mol. 1\r\nNum. of Mol. 2\r\nNum. of Scenes\r\n' >"$WORK/counts.ini"
    printf '1 5 0 0\n' >"$WORK/zero.dat"
    "$QZTOOL" make "$WORK/zero.dat" --setup "$WORK/counts.ini" --set NBond=0 -o "$WORK/z.qz" -q
    check "a head of NScene 0: its header-only file" -- test "$(scenes_of "$WORK/z.qz")" -eq 0
    # A head that cannot be read gives no counts either (a gzipped position file, say).
    printf '1 x5 0 0\n' >"$WORK/badhead.dat"
    "$QZTOOL" make "$WORK/badhead.dat" --setup "$WORK/counts.ini" -o "$WORK/h.qz" -q 2>"$WORK/err"
    check "an unreadable head: refused" -- status_is $? 1
    check "an unreadable head: which item" -- has "$WORK/err" 'where the head item "Num. of Mol. 1" needs a number'
    check "an unreadable head: what to do" -- has "$WORK/err" "its head could not be read (above); give them with"
    check "an unreadable head: no output" -- test ! -e "$WORK/h.qz"
    "$QZTOOL" make "$WORK/big.dat" $BIG --threads 0 -o "$WORK/c.qz" 2>"$WORK/err"
    check "--threads 0: usage error" -- status_is $? 2
    check "--threads 0: the range in words" -- has "$WORK/err" "1 or more, not 0"
    "$QZTOOL" make "$WORK/big.dat" $BIG --set NBond=x -o "$WORK/c.qz" 2>"$WORK/err"
    check "a --set text that is no number: the field is named" -- \
        has "$WORK/err" "'x' is not a valid integer value (the text of NBond)"
}

test_write_failures
test_nothing_kept
test_overflows
test_full_stdout
test_endless_inputs
test_memory
test_missing_counts
test_signals
test_concurrent_runs
test_hostile_inputs
test_make_refusals
test_messages

finish
