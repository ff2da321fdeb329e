# The assertions the shell tests share. Source it once $WORK, the test's
# temporary folder, is set; each check counts as
# passed or failed, a failure says what and why, and `finish` prints the
# closing line ("N passed, N failed") and fails when anything failed.
passed=0
failed=0

pass() { passed=$((passed + 1)); }

# fail DESCRIPTION: counts a failure and says what it was.
fail() {
    failed=$((failed + 1))
    echo "FAIL: $*"
}

# check DESCRIPTION -- COMMAND...: the command succeeds; what it printed is
# shown when it does not.
check() {
    local what=$1
    shift 2
    if "$@" >"$WORK/check.log" 2>&1; then
        pass
    else
        fail "$what"
        sed 's/^/  /' "$WORK/check.log"
    fi
}

# expect_status WANT DESCRIPTION -- COMMAND...: the command exits with WANT;
# its output stays in $WORK/out and $WORK/err for the checks that follow.
expect_status() {
    local want=$1 what=$2
    shift 3
    "$@" >"$WORK/out" 2>"$WORK/err"
    local got=$?
    if [ "$got" -eq "$want" ]; then
        pass
    else
        fail "$what: exit $got, wanted $want"
        sed 's/^/  stderr: /' "$WORK/err"
    fi
}

# expect_text FILE TEXT DESCRIPTION: FILE contains TEXT.
expect_text() {
    if grep -qF -- "$2" "$1"; then
        pass
    else
        fail "$3: '$2' not in $(basename "$1")"
        sed 's/^/  /' "$1"
    fi
}

# skipped DESCRIPTION REASON: a check that could not run here says so.
skipped() { echo "SKIPPED: $1: $2"; }

finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
