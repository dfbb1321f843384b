#!/usr/bin/env bash
# The Windows program used as a teacher uses it, under wine in a virtual X
# server: the installer run silently, the installed program started from
# its Start-menu shortcut, a lesson of two awards given by key events in the
# window's Tab order, "关闭"; its zsm1.pkl must be byte for byte the Linux
# build's for the same lesson. The same from the portable zip unpacked into
# a folder standing in for a stick. Then a class made from an .xlsx with the
# class window's command and started from its shortcut. Screenshots of the
# main window, the chart and the class window go into OUT.
#   bash tools/windows/check-lesson.sh STAGE LINUX_PROGRAM OUT
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
stage=$(cd "$1" && pwd) linux_program=$(realpath "$2") out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
source "$here/debian-packages.sh"
install_missing xvfb xauth x11-utils xdotool xclip imagemagick unzip
source "$root/tools/virtual-display.sh"
source "$here/wine-run.sh"

work=$(mktemp -d)
xvfb_pid=''
cleanup() {
    [[ -n ${prefix:-} ]] && WINEPREFIX=$prefix wineserver -k 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "Windows 程序检查失败：$*" >&2
    exit 1
}
start_virtual_display

prefix="$work/prefix"
bash "$here/wine-prefix.sh" "$prefix" >/dev/null
bash "$here/package.sh" "$stage" "$work/packages" 0.0.0-check >/dev/null
wine_run "$prefix" "Z:${work//\//\\}\\packages\\chengzhang-setup-0.0.0-check.exe" /S
wine_wait "$prefix"

user_folder=$(wine_run "$prefix" winepath -u 'C:\users\root' 2>/dev/null)
documents="$user_folder/Documents"
programs="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
[[ -f "$programs/成长记录.lnk" ]] || fail "开始菜单里没有“成长记录”"

# shown_window WHAT SEARCH...: the window xdotool's search finds, once it
# is shown; WHAT names it in the failure.
shown_window() {
    local what=$1 window=''
    shift
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1) || true
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "$what的窗口没有出现"
    echo "$window"
}

# The window of a program, by its title.
window_titled() {
    shown_window "“$1”" --name "^$1\$"
}

# A name typed as a teacher's input method gives it: pasted into the field.
paste_text() {
    printf %s "$1" | xclip -selection clipboard
    xdotool key --delay 80 ctrl+a ctrl+v
}

# From no focus: six relief buttons, then 幸运星, 奖励分值, 开, 记录, 关闭.
record_lesson() {
    local window=$1
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab
    paste_text 张小满
    xdotool key --delay 80 Tab 7 Tab Tab space
    xdotool key --delay 80 shift+Tab shift+Tab shift+Tab
    paste_text 李沐阳
    xdotool key --delay 80 Tab ctrl+a 1 2 Tab Tab space
}

close_window() {
    xdotool key --delay 80 Tab space
}

# The Linux build's file for the same lesson.
reference="$work/linux"
mkdir -p "$reference"
"$linux_program" --folder "$reference" >/dev/null 2>&1 &
linux_pid=$!
linux_window=$(shown_window "Linux 版" --pid "$linux_pid")
record_lesson "$linux_window"
close_window
wait "$linux_pid" || fail "Linux 版“关闭”后退出码不是 0"
[[ -s "$reference/zsm1.pkl" ]] || fail "Linux 版没有保存 zsm1.pkl"
(cd "$reference" && "$linux_program" --export "$work/totals.csv" 2>/dev/null)
grep -q '^[0-9]*,李沐阳,12,' "$work/totals.csv" && grep -q '^[0-9]*,张小满,7,' "$work/totals.csv" ||
    fail "Linux 版的这节课没有记下两次加分"

# Installed: started from its Start-menu shortcut, in its scores folder.
wine_run "$prefix" start /unix "$programs/成长记录.lnk"
window=$(window_titled 成长记录)
sleep 1
import -window root "$out/windows-main-window.png"
record_lesson "$window"
sleep 1
import -window root "$out/windows-lesson.png"
close_window
wine_wait "$prefix"
cmp "$reference/zsm1.pkl" "$documents/成长记录/zsm1.pkl" ||
    fail "安装版保存的 zsm1.pkl 和 Linux 版的不同"
echo "安装版：从开始菜单启动，一节课两次加分，zsm1.pkl 和 Linux 版逐字节相同" >&2

# Portable: unpacked onto the "stick", started by its own path.
mkdir -p "$work/stick"
unzip -q "$work/packages/chengzhang-portable-0.0.0-check.zip" -d "$work/stick"
wine_run "$prefix" start /unix "$work/stick/成长记录/成长记录.exe"
window=$(window_titled 成长记录)
record_lesson "$window"
close_window
wine_wait "$prefix"
cmp "$reference/zsm1.pkl" "$work/stick/成长记录/分数/zsm1.pkl" ||
    fail "绿色版保存的 zsm1.pkl 和 Linux 版的不同（或不在 U 盘的“分数”文件夹里）"
echo "绿色版：分数保存在 U 盘上的“分数”文件夹里，和 Linux 版逐字节相同" >&2

# The chart of the installed program.
wine_run "$prefix" start /unix "$programs/成长记录.lnk"
window=$(window_titled 成长记录)
xdotool mousemove --window "$window" 609 77 click 1
sleep 3
import -window root "$out/windows-chart.png"
WINEPREFIX=$prefix wineserver -k

# A class from an .xlsx, started from its shortcut in its own folder.
cp "$root/tests/names/class.xlsx" "$work/三年级二班名单.xlsx"
wine_run "$prefix" "C:\\users\\root\\AppData\\Local\\Programs\\成长记录\\chengzhang-classes.exe" \
    --add "Z:${work//\//\\}\\三年级二班名单.xlsx" --class 三年级二班 >"$work/class.txt" 2>&1 ||
    fail "班级没有建成：$(cat "$work/class.txt")"
[[ -f "$programs/成长记录（三年级二班）.lnk" ]] || fail "开始菜单里没有“成长记录（三年级二班）”"
wine_run "$prefix" start /unix "$programs/成长记录（三年级二班）.lnk"
window=$(window_titled 成长记录)
sleep 1
import -window root "$out/windows-class.png"
xdotool windowfocus "$window"
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
wine_wait "$prefix"
[[ -f "$documents/成长记录/三年级二班/zsm1.pkl" ]] || fail "班级的分数没有保存在它自己的文件夹里"
wine_run "$prefix" start /unix "$user_folder/AppData/Local/Programs/成长记录/chengzhang-classes.exe"
window_titled '成长记录 · 班级' >/dev/null
sleep 1
import -window root "$out/windows-classes-window.png"
echo "班级：从 .xlsx 建立，开始菜单的快捷方式在它的分数文件夹里启动它" >&2
