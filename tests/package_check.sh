#!/usr/bin/env bash
# Installs the program's .deb (as root), checks that the installed program
# prints byte for byte what the build it came from prints, for several
# inputs, and removes the package again.
#
# Usage: tests/package_check.sh path/to/antrian_<version>_<arch>.deb path/to/built/antrian
set -euo pipefail

deb=${1:?usage: $0 package.deb built-antrian}
built=${2:?usage: $0 package.deb built-antrian}

dpkg -i "$deb" >/dev/null
trap 'dpkg -r antrian >/dev/null' EXIT
installed=$(dpkg -L antrian | grep '/bin/antrian$')

for input in 10 55 22 7 -1 abc ""; do
    if ! cmp -s <(printf '%s' "$input" | "$installed") <(printf '%s' "$input" | "$built"); then
        echo "package: $installed and $built print different output for input '$input'" >&2
        exit 1
    fi
done
test -f /usr/share/doc/antrian/README.md
echo "package: $deb installs $installed, which prints what $built prints"
