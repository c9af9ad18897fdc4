#!/usr/bin/env bash
# Compares the start-up cost of the program in its three link modes (see
# ANTRIAN_LINK in CMakeLists.txt): static (the release), runtime (C++ runtime
# linked in, C library shared) and shared. Their output must be the same, and
# the static build must run at most 0.65 of the runtime build's instructions
# (counted by valgrind's callgrind, which gives the same count on every run).
# If hyperfine is installed, all three are also timed side by side and their
# median wall times shown (python3 reads the figures).
#
# Usage: bench/startup.sh   (from anywhere; builds what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset release >/dev/null
cmake --workflow --preset memcheck >/dev/null
cmake --preset release -B build/release-shared -DANTRIAN_LINK=shared >/dev/null
cmake --build build/release-shared >/dev/null
static=build/release/antrian
runtime=build/memcheck/antrian
shared=build/release-shared/antrian

for input in 10 7 abc ""; do
    for other in "$runtime" "$shared"; do
        if ! cmp -s <(printf '%s' "$input" | "$static") <(printf '%s' "$input" | "$other"); then
            echo "startup: $static and $other print different output for input '$input'" >&2
            exit 1
        fi
    done
done

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" </dev/null 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
static_count=$(instructions "$static")
runtime_count=$(instructions "$runtime")
shared_count=$(instructions "$shared")
echo "instructions, whole process: static $static_count, runtime $runtime_count, shared $shared_count"

if command -v hyperfine >/dev/null && command -v python3 >/dev/null; then
    hyperfine -N --warmup 50 --runs 1000 --output null --export-json build/startup.json \
        "$static" "$runtime" "$shared" >/dev/null 2>&1
    python3 - build/startup.json <<'PY'
import json, sys
medians = [r["median"] * 1000 for r in json.load(open(sys.argv[1]))["results"]]
static, runtime, shared = medians
print(f"median wall time: static {static:.2f} ms, runtime {runtime:.2f} ms, shared {shared:.2f} ms"
      f" (static: {static / runtime:.2f} of runtime)")
PY
fi

if ((static_count * 100 > runtime_count * 65)); then
    echo "startup: the static build runs more than 0.65 of the runtime build's instructions" >&2
    exit 1
fi
