#!/usr/bin/env bash
# A class made with the commands and used through its menu entry, as a
# teacher would, under a virtual X server: the entry's command starts the
# program for the class (its names, each at 0), its window carries the
# class's window class, "关闭" pressed from the keyboard writes zsm1.pkl in
# the class's own scores folder, and nowhere else.
#   class_menu_entry_test.sh CLASSES_PROGRAM
set -euo pipefail
classes=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/tools/virtual-display.sh"
work=$(mktemp -d)
trap 'kill "${program:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
    echo "class menu entry: $1" >&2
    cat "$work/listing.txt" "$work/errors.txt" >&2 2>/dev/null || true
    exit 1
}

export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DOCUMENTS_DIR LANG LC_ALL LANGUAGE QT_QPA_PLATFORM
mkdir -p "$HOME/.config" "$HOME/文档"
echo 'XDG_DOCUMENTS_DIR="$HOME/文档"' >"$HOME/.config/user-dirs.dirs"
printf '张伟\n艾明\n曾强\n' >"$work/名单.txt"
entry=$(env -u DISPLAY "$classes" --add "$work/名单.txt" --class 三年级二班 --school 第一实验小学 | tail -n 1)
[[ -f $entry ]] || fail "no menu entry at “$entry”"
desktop-file-validate "$entry" || fail "the menu entry is not valid"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
folder="$HOME/文档/成长记录/三年级二班"
[[ $(stat -c %a "$folder") == 700 ]] || fail "$folder is not mode 700"

start_virtual_display
command=$(sed -n 's/^Exec=//p' "$entry")
(cd / && exec $command) >"$work/listing.txt" 2>"$work/errors.txt" &
program=$!
window=''
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -n 1) || true
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || fail "no window"
expected="{'艾明': 0, '曾强': 0, '张伟': 0}"
[[ $(head -n 1 "$work/listing.txt") == "$expected" ]] || fail "listing differs from $expected"
xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"" || fail "window class is not $wm_class"
xdotool windowfocus --sync "$window"
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
status=0
wait "$program" || status=$?
program=''
[[ $status -eq 0 ]] || fail "ended with status $status after 关闭"
[[ -f "$folder/zsm1.pkl" ]] || fail "no $folder/zsm1.pkl"
[[ ! -e "$HOME/zsm1.pkl" && ! -e /zsm1.pkl ]] || fail "a score file outside the class's folder"
echo "class menu entry: listing, window class and $folder/zsm1.pkl as expected"
