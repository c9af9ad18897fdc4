#!/usr/bin/env bash
# Installs the .deb (as root), checks that the programs it installs print
# byte for byte what the build they came from prints (both streams), for
# several inputs, that it carries the web page and the workshop (the same
# folder as the zip beside it), and removes the package again.
#
# Usage: tests/package_check.sh path/to/antrian_<version>_<arch>.deb path/to/build
set -euo pipefail

deb=${1:?usage: $0 package.deb build-folder}
build=${2:?usage: $0 package.deb build-folder}

dpkg -i "$deb" >/dev/null
trap 'dpkg -r antrian >/dev/null' EXIT
bin=$(dirname "$(dpkg -L antrian | grep '/bin/antrian$')")

# same <program> <standard input>
same() {
    if ! cmp -s <(printf '%s' "$2" | "$bin/$1" 2>&1) <(printf '%s' "$2" | "$build/$1" 2>&1); then
        echo "package: $bin/$1 and $build/$1 print different output for input '$2'" >&2
        exit 1
    fi
}
for input in 10 55 22 7 -1 abc ""; do
    same antrian "$input"
done
# With the trace on: the installed explorer must still name each step's line.
same antrian-jelajah $'jejak\nkanan 40\nkiri 7\ncari 40\nfoo\ngambar\ntampil\nhapus\nkeluar\n'
test -f /usr/share/doc/antrian/README.md
test -f /usr/share/doc/antrian/antrian.html
# The workshop, installed whole, and its zip beside the packages holding the
# same folder.
zip=$(realpath "$build"/antrian-bengkel-*.zip)
unpacked=$(mktemp -d)
trap 'dpkg -r antrian >/dev/null; rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
diff -r "$unpacked/bengkel" /usr/share/doc/antrian/bengkel
test -f /usr/share/doc/antrian/bengkel/bengkel.html
echo "package: $deb installs $bin/antrian and $bin/antrian-jelajah, which print what the build prints, and the workshop of $zip"
