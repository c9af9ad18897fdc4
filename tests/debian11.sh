#!/usr/bin/env bash
# The oldest system BUILDING.md promises, tried as it promises: in a fresh
# minimal Debian 11 (GCC 10, CMake 3.18) made with mmdebstrap, both builds of
# BUILDING.md's plain commands with every setting, then every test, once
# with /proc mounted and once without (a chroot as many make them), each
# build's output free of warnings. Run as root from the project's root:
#   tests/debian11.sh [BUILD_FOLDER]      (build/debian11 by default)
# The root file system is kept in BUILD_FOLDER/bullseye.tar for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) == 0 ]] || { echo "debian11.sh: run as root (mmdebstrap and chroot need it)" >&2; exit 2; }
folder=$(realpath -m "${1:-build/debian11}")
mkdir -p "$folder"
tar=$folder/bullseye.tar
if [[ ! -f $tar ]]; then
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    mmdebstrap --variant=minbase --format=tar --include=g++,cmake,make,libgtest-dev bullseye \
        "$tar.part" ${mirror:+"$mirror"}
    mv "$tar.part" "$tar"
fi
root=$(mktemp -d "$folder/root.XXXX")
cleanup() {
    umount -l "$root/proc" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
tar -x -C "$root" -f "$tar"
# What is in the work tree, as git tracks it.
mkdir -p "$root/root/project"
git ls-files -z | tar --null -T - -c | tar -x -C "$root/root/project"

cat >"$root/root/build.sh" <<'EOF'
set -euo pipefail
cd /root/project
flags='-Wall;-Wextra;-Wpedantic;-Wconversion;-Wshadow'
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DANTRIAN_LINK=static "-DANTRIAN_FLAGS_GCC_CLANG=$flags"
cmake --build build/release -j"$(nproc)"
echo 10 | ./build/release/antrian
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DANTRIAN_LINK=static "-DANTRIAN_FLAGS_GCC_CLANG=$flags" -DANTRIAN_TEST_FLAGS_GCC_CLANG=-ftrivial-auto-var-init=pattern
cmake --build build/test -j"$(nproc)"
EOF
run() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 bash -c "$1" </dev/null
}
log=$folder/build.log
mount -t proc proc "$root/proc"
run 'g++ --version | head -1; cmake --version | head -1'
if ! run 'bash /root/build.sh' >"$log" 2>&1; then
    tail -40 "$log"
    echo "debian11.sh: the build failed (whole log: $log)" >&2
    exit 1
fi
if grep -nE 'warning:|CMake Warning|CMake Deprecation Warning' "$log"; then
    echo "debian11.sh: the build warns (whole log: $log)" >&2
    exit 1
fi
tests='cd /root/project/build/test && ctest --output-on-failure --no-tests=error -j"$(nproc)"'
for proc in mounted none; do
    [[ $proc == none ]] && umount "$root/proc"
    echo "== the tests, /proc $proc"
    if ! run "$tests" >"$folder/tests-$proc.log" 2>&1; then
        tail -60 "$folder/tests-$proc.log"
        echo "debian11.sh: a test failed, /proc $proc (whole log: $folder/tests-$proc.log)" >&2
        exit 1
    fi
    tail -3 "$folder/tests-$proc.log"
done
