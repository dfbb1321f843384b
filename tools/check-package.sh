#!/usr/bin/env bash
# Builds the default package and two class packages, installs all three
# side by side with apt, and uses each as a teacher would, under a virtual X
# server: starts its menu entry's command, checks the listing, presses
# "关闭" from the keyboard and checks that the score file landed in that
# program's own folder under the documents folder. A score file left in the
# home folder by earlier versions moves over at the default program's first
# start. Windows are found by process id, so no locale is needed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
debs=(
    "$(bash "$here/tools/package.sh")"
    "$(bash "$here/tools/package.sh" --roster "$here/data/class-names-example.txt" --class 三年级二班 --id 3-2)"
    "$(bash "$here/tools/package.sh" --roster "$here/tests/names/class.txt" --class 四年级一班 --id 4-1 \
        --school 第一实验小学 --keep-order)"
)
for deb in "${debs[@]}"; do
    dpkg-deb --field "$deb" Package Version Depends
done
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${debs[@]}"

source "$here/tools/virtual-display.sh"
work=$(mktemp -d)
trap 'kill "${program:-}" "${xvfb_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
start_virtual_display

# A teacher's home with a documents folder of its own name, and the score
# file that the default menu entry kept in the home folder until now.
home="$work/home"
documents="$home/文档"
mkdir -p "$home/.config" "$documents"
echo 'XDG_DOCUMENTS_DIR="$HOME/文档"' >"$home/.config/user-dirs.dirs"
printf '\x80\x04\x95\x0c\x00\x00\x00\x00\x00\x00\x00\x7d\x94\x8c\x03abc\x94\x4b\x05\x73\x2e' >"$home/zsm1.pkl"

fail() {
    echo "installed program $1: $2" >&2
    cat "$work/listing.txt" "$work/errors.txt" >&2
    exit 1
}

# Starts the menu entry's command, waits for its window and listing, then
# Tab to "关闭" (the six relief buttons, two fields, "开", "记录") and Space.
use_entry() {
    local entry=/usr/share/applications/$1.desktop expected=$2 folder=$3
    local command window=''
    command=$(sed -n 's/^Exec=//p' "$entry")
    (cd / && exec env -u XDG_CONFIG_HOME HOME="$home" $command) >"$work/listing.txt" 2>"$work/errors.txt" &
    program=$!
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -n 1) || true
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "$1" "no window"
    [[ $(head -n 1 "$work/listing.txt") == "$expected" ]] || fail "$1" "listing differs from $expected"
    xdotool windowfocus --sync "$window"
    xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    local status=0
    wait "$program" || status=$?
    program=''
    [[ $status -eq 0 ]] || fail "$1" "ended with status $status after 关闭"
    [[ -f "$folder/zsm1.pkl" ]] || fail "$1" "no $folder/zsm1.pkl"
    [[ $(stat -c %a "$folder") == 700 ]] || fail "$1" "$folder is not private to the teacher"
    echo "$1: window mapped, listing $(head -c 40 "$work/listing.txt")..., scores saved in $folder"
}

use_entry org.chengzhang.Chengzhang "{'abc': 5}" "$documents/成长记录"
[[ ! -e "$home/zsm1.pkl" ]] || fail org.chengzhang.Chengzhang "the home folder's zsm1.pkl did not move"
use_entry org.chengzhang.Chengzhang.Class_3_2 \
    "{'陈思远': 0, '黄梓萱': 0, '李子墨': 0, '林一诺': 0, '刘可心': 0, '买买提·艾力': 0, '欧阳娜娜': 0, '单文博': 0, '孙浩然': 0, '王小雨': 0, '吴嘉怡': 0, '曾晓晴': 0, '张一凡': 0, '赵乐乐': 0, '郑天佑': 0, '周雨桐': 0}" \
    "$documents/成长记录/三年级二班"
use_entry org.chengzhang.Chengzhang.Class_4_1 \
    "{'张伟': 0, '曾强': 0, '欧阳娜娜': 0, '买买提·艾力': 0, 'Anna': 0, '杨帆': 0, '艾明': 0}" \
    "$documents/成长记录/四年级一班"
grep -qF abc "$documents/成长记录/zsm1.pkl" || fail default "the moved scores were not saved"
# The installed export command, which loads the installed sheets module.
(cd "$documents/成长记录" && /usr/bin/chengzhang --export "$work/成绩.xlsx") 2>"$work/errors.txt" ||
    fail default "--export failed"
[[ $(head -c 2 "$work/成绩.xlsx") == PK ]] || fail default "--export wrote no workbook"
grep -qF 张一凡 "$documents/成长记录/三年级二班/zsm1.pkl" || fail 3-2 "its scores are not its class's"
grep -qF 买买提·艾力 "$documents/成长记录/四年级一班/zsm1.pkl" || fail 4-1 "its scores are not its class's"

# The class window as the default package installs it: its menu entry, and
# a class of the teacher's own made with its commands and used through the
# class's menu entry.
[[ $(sed -n 's/^Exec=//p' /usr/share/applications/org.chengzhang.Chengzhang.Classes.desktop) == /usr/bin/chengzhang-classes ]] ||
    fail org.chengzhang.Chengzhang.Classes "no menu entry for the class window"
bash "$here/tests/class_menu_entry_test.sh" /usr/bin/chengzhang-classes
