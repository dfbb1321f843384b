#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt, starts
# the installed program the way its menu entry does, under a virtual X
# server, and checks that its window is mapped and its listing written.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/package.sh"
deb=$(ls "$here"/build-deb/chengzhang_*.deb)
dpkg-deb --field "$deb" Package Version Depends
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"

entry=/usr/share/applications/org.chengzhang.Chengzhang.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
source "$here/tools/virtual-display.sh"
work=$(mktemp -d)
trap 'kill "${program:-}" "${xvfb_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
start_virtual_display

cd "$work"
$command >listing.txt 2>errors.txt &
program=$!
mapped=no
for _ in $(seq 100); do
    if xwininfo -root -tree | grep -q '"成长记录"'; then mapped=yes; break; fi
    sleep 0.1
done
expected="{'艾明轩': 0, "
if [[ $mapped == yes ]] && head -n 1 listing.txt | grep -qF "$expected"; then
    echo "installed program: window mapped, listing written: $(head -c 60 listing.txt)..."
else
    echo "installed program failed: mapped=$mapped" >&2
    cat listing.txt errors.txt >&2
    exit 1
fi
