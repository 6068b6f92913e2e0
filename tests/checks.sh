# What the shell tests share; sourced, not run.

failures=0

# Runs the command and says whether it shows what it should: "ok: WHAT" or "FAIL: WHAT", counting
# the failures.
check() { # what it shows, command...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}
