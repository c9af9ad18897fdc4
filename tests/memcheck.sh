#!/usr/bin/env bash
# Runs the programs of a build under valgrind's memcheck: antrian with
# several inputs, and antrian-jelajah with command scripts that include lines
# it must refuse. Any memory error fails the check, and so does any block
# still allocated at exit, even one still reachable from a global pointer:
# every node must be deleted before a program ends. Only the C++ runtime's
# own start-up block is allowed (see valgrind.supp).
#
# valgrind sees the heap only through the shared C library: a statically
# linked program looks to it as if it allocated nothing and leaked nothing.
# So a run in which valgrind saw fewer allocations than the program makes
# nodes fails too. Give it the build with ANTRIAN_LINK=runtime (the memcheck
# preset).
#
# Usage: tests/memcheck.sh path/to/build    (holding antrian and antrian-jelajah)
set -euo pipefail

build=${1:?usage: $0 path/to/build}
suppressions=$(dirname "$0")/valgrind.supp
log=$(mktemp)
trap 'rm -f "$log"' EXIT
runs=0

# check <program> <nodes it makes> <standard input>
check() {
    local program=$1 nodes=$2 input=$3
    if ! printf '%s' "$input" | valgrind --log-file="$log" --error-exitcode=1 \
            --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
            --suppressions="$suppressions" "$program" >/dev/null 2>&1; then
        cat "$log" >&2
        echo "memcheck: errors in $program with input '$input'" >&2
        exit 1
    fi
    local allocations
    allocations=$(sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' "$log" | tr -d ,)
    if ((${allocations:-0} < nodes)); then
        echo "memcheck: valgrind saw ${allocations:-no} allocations in $program with input" \
             "'$input', fewer than its $nodes nodes: is it linked statically?" >&2
        exit 1
    fi
    runs=$((runs + 1))
}

for input in "10" "55" "22" "7" "-1" "abc" "99999999999" ""; do
    check "$build/antrian" 6 "$input"
done

explorer=$build/antrian-jelajah
check "$explorer" 3 $'kanan 1\nkiri 2\nfoo\nkanan 12abc\ngambar\ncari 2\nhapus\nkanan 3\nkiri 99999999999\ntampil\n'
check "$explorer" 20 "$(for i in $(seq 20); do echo "kiri $i"; done; printf 'gambar\ncari 0\nkanan\nkeluar\n')"
check "$explorer" 2 $'kanan 5\r\n\n  kiri  6 \ntampil lagi\nbantuan\n'
check "$explorer" 4 $'jejak\nkanan 1\nkanan 2\nkiri 3\ncari 2\ntampil\nhapus\nkiri 4\n'

echo "memcheck: $runs runs, no memory errors, nothing left allocated"
