#!/usr/bin/env bash
# tools/install-deps.sh while another package manager holds dpkg's lock, as one does on a fresh
# machine that runs its own updates: it waits, saying so once, and installs when the lock is free;
# held past the time it waits, it ends with status 1 and a line saying why. The lock is a file of
# the test's own, which the script is told to take for dpkg's (RAYDEMO_PACKAGE_LOCKS), held as
# dpkg holds its own, by fcntl: so another package manager at work on the machine, or another run
# of this test, changes nothing here. apt-get and dpkg-query are stand-ins, which see one package
# missing and note when apt-get ran and whether the lock was free then.
# usage: install-deps-test.sh INSTALL_DEPS
set -u
install_deps=$1
work=$(mktemp -d)
lock=$work/lock-frontend
touch "$lock"
holder=
stop_holder() { # and wait until it has gone
    [ -n "$holder" ] || return 0
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    holder=
}
trap 'stop_holder; rm -rf "$work"' EXIT
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/checks.sh"

mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STAND_IN'
#!/bin/sh
echo "unknown ok not-installed"
STAND_IN
cat >"$work/bin/apt-get" <<STAND_IN
#!/bin/sh
if lslocks -n -r -o PATH | grep -q -x -F "$lock"; then state=held; else state=free; fi
echo "\$state \$*" >>"$work/apt-get.log"
STAND_IN
chmod +x "$work/bin/"*

# Holds the lock for `seconds`, from when this returns.
hold_lock() { # seconds
    rm -f "$work/held"
    /usr/bin/python3 -c '
import fcntl, sys, time
lock = open(sys.argv[3], "a")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(float(sys.argv[1]))' "$1" "$work/held" "$lock" &
    holder=$!
    for _ in $(seq 300); do
        [ -e "$work/held" ] && return 0
        sleep 0.1
    done
    echo "could not take the lock in 30 seconds"
    return 1
}

run_install() { # seconds to wait
    rm -f "$work/apt-get.log"
    PATH="$work/bin:$PATH" RAYDEMO_LOCK_WAIT=$1 RAYDEMO_PACKAGE_LOCKS=$lock timeout 120 \
        bash "$install_deps" demo \
        >"$work/out" 2>"$work/err"
    status=$?
}

waits_and_installs() {
    hold_lock 3 || return 1
    run_install 60
    [ "$status" -eq 0 ] || { echo "status $status: $(cat "$work/err")"; return 1; }
    [ "$(grep -c '^install-deps: waiting up to 60 seconds for another package manager' \
        "$work/out")" -eq 1 ] || { echo "output: $(cat "$work/out")"; return 1; }
    grep -q "holds $lock\$" "$work/out" || return 1
    [ "$(grep -c '^free -o DPkg::Lock::Timeout=60 ' "$work/apt-get.log")" -eq 2 ] ||
        { echo "apt-get ran as: $(cat "$work/apt-get.log")"; return 1; }
}
check "install-deps waits for the package manager's lock, says so once, then installs" waits_and_installs
wait "$holder" 2>/dev/null
holder=

gives_up() {
    hold_lock 60 || return 1
    run_install 2
    [ "$status" -eq 1 ] || { echo "status $status"; return 1; }
    [ "$(wc -l <"$work/err")" -eq 1 ] &&
        grep -q '^install-deps: another package manager still works after 2 seconds' "$work/err" ||
        { echo "standard error: $(cat "$work/err")"; return 1; }
    [ ! -e "$work/apt-get.log" ] || { echo "apt-get ran: $(cat "$work/apt-get.log")"; return 1; }
}
check "install-deps gives up after the time it waits, with one line, and no apt-get" gives_up
stop_holder

free_lock() {
    run_install 60
    [ "$status" -eq 0 ] && ! grep -q waiting "$work/out" &&
        [ "$(grep -c '^free ' "$work/apt-get.log")" -eq 2 ]
}
check "install-deps with the lock free installs at once" free_lock

echo "install-deps: $failures failed"
[ "$failures" -eq 0 ]
