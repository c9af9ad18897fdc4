#!/usr/bin/env bash
# Runs the program under valgrind's memcheck with several inputs. Any memory
# error fails the check, and so does any block still allocated at exit, even
# one still reachable from a global pointer: every node must be deleted
# before the program ends. Only the C++ runtime's own start-up block is
# allowed (see valgrind.supp).
#
# valgrind sees the heap only through the shared C library: a statically
# linked program looks to it as if it allocated nothing and leaked nothing.
# So a run in which valgrind saw fewer allocations than the six nodes fails
# too. Give it the build with ANTRIAN_LINK=runtime (the memcheck preset).
#
# Usage: tests/memcheck.sh path/to/antrian
set -euo pipefail

program=${1:?usage: $0 path/to/antrian}
suppressions=$(dirname "$0")/valgrind.supp
inputs=("10" "55" "22" "7" "-1" "abc" "99999999999" "")
log=$(mktemp)
trap 'rm -f "$log"' EXIT

for input in "${inputs[@]}"; do
    if ! printf '%s' "$input" | valgrind --log-file="$log" --error-exitcode=1 \
            --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
            --suppressions="$suppressions" "$program" >/dev/null; then
        cat "$log" >&2
        echo "memcheck: errors with input '$input'" >&2
        exit 1
    fi
    allocations=$(sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' "$log" | tr -d ,)
    if ((${allocations:-0} < 6)); then
        echo "memcheck: valgrind saw ${allocations:-no} allocations with input '$input'," \
             "fewer than the six nodes: is $program linked statically?" >&2
        exit 1
    fi
done
echo "memcheck: ${#inputs[@]} runs, no memory errors, nothing left allocated"
