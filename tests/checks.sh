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

# Starts Xvfb with a screen of SIZE on a display that it chooses, which writes its number into
# FILE; sets `server` to its process and `display` to its name. The file is emptied first: a
# server that was stopped a moment ago may still be going, and its number is not this one's.
start_xvfb() { # size as WIDTHxHEIGHT, the file for its number
    rm -f "$2"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -noreset 3>"$2" >/dev/null 2>&1 &
    server=$!
    poll 300 test -s "$2" || { echo "Xvfb did not start in 30 seconds"; return 1; }
    display=:$(cat "$2")
}
