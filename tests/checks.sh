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

# Polls for up to `tenths` tenths of a second for the command to succeed.
poll() { # tenths, command...
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
