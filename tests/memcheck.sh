#!/usr/bin/env bash
# Runs the program under valgrind's memcheck with several inputs. Any memory
# error fails the check, and so does any block still allocated at exit, even
# one still reachable from a global pointer: every node must be deleted
# before the program ends. Only the C++ runtime's own start-up block is
# allowed (see valgrind.supp).
#
# Usage: tests/memcheck.sh path/to/antrian
set -euo pipefail

program=${1:?usage: $0 path/to/antrian}
suppressions=$(dirname "$0")/valgrind.supp
inputs=("10" "55" "22" "7" "-1" "abc" "99999999999" "")

for input in "${inputs[@]}"; do
    if ! printf '%s' "$input" | valgrind --quiet --error-exitcode=1 \
            --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
            --suppressions="$suppressions" "$program" >/dev/null; then
        echo "memcheck: errors with input '$input'" >&2
        exit 1
    fi
done
echo "memcheck: ${#inputs[@]} runs, no memory errors, nothing left allocated"
