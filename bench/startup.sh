#!/usr/bin/env bash
# Compares the start-up cost of the released program (C++ runtime linked
# statically) with the same program linked to the shared C++ runtime: their
# output must be the same, and the released one must run at most a fifth of
# the other's instructions (counted by valgrind's callgrind, which gives the
# same count on every run). If hyperfine is installed, both are also timed
# side by side and their median wall times shown (python3 reads the figures).
#
# Usage: bench/startup.sh   (from anywhere; builds what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset release >/dev/null
cmake -S . -B build/release-dynamic --preset release -DANTRIAN_STATIC_RUNTIME=OFF >/dev/null
cmake --build build/release-dynamic >/dev/null
static=build/release/antrian
dynamic=build/release-dynamic/antrian

for input in 10 7 abc ""; do
    if ! cmp -s <(printf '%s' "$input" | "$static") <(printf '%s' "$input" | "$dynamic"); then
        echo "startup: the two builds print different output for input '$input'" >&2
        exit 1
    fi
done

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" </dev/null 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
static_count=$(instructions "$static")
dynamic_count=$(instructions "$dynamic")
echo "instructions, whole process: static runtime $static_count, shared runtime $dynamic_count"

if command -v hyperfine >/dev/null && command -v python3 >/dev/null; then
    hyperfine -N --warmup 50 --runs 1000 --output null --export-json build/startup.json \
        "$dynamic" "$static" >/dev/null 2>&1
    python3 - build/startup.json <<'PY'
import json, sys
runs = {r["command"]: r["median"] * 1000 for r in json.load(open(sys.argv[1]))["results"]}
(dynamic, d), (static, s) = runs.items()
print(f"median wall time: static runtime {s:.2f} ms, shared runtime {d:.2f} ms ({s / d:.2f} of it)")
PY
fi

if ((static_count * 5 > dynamic_count)); then
    echo "startup: the static-runtime build runs more than a fifth of the instructions of the other" >&2
    exit 1
fi
