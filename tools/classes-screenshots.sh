#!/usr/bin/env bash
# The README's pictures of the class window, taken on a virtual X server as
# a teacher would get there: 新建班级…, the names file typed into the file
# dialog, the class's name typed; once with a good names file
# (docs/classes-preview.png) and once with one of faults
# (docs/classes-fault.png). Run after a build in build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/tools/virtual-display.sh"
work=$(mktemp -d)
trap 'kill ${program:+"$program"} ${xvfb_pid:+"$xvfb_pid"} 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME LANGUAGE
mkdir -p "$HOME"
printf '%s\n' 张伟 王芳 李娜 刘洋 陈静 杨帆 赵磊 黄丽 周杰 吴敏 曾强 欧阳娜娜 >"$work/good.txt"
printf '%s\n' 张伟 王芳 '李 娜' 刘洋 '陈静,9' 王芳 >"$work/faults.txt"
# A class made before, so that the list behind the dialog holds one.
"$here/build/bin/chengzhang-classes" --add "$work/good.txt" --class 三年级一班 >/dev/null
start_virtual_display

# shot FILE PICTURE: the new class dialog for FILE, pictured.
shot() {
    "$here/build/bin/chengzhang-classes" &
    program=$!
    local window=''
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -n 1) || true
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || { echo "no class window" >&2; exit 1; }
    xdotool windowfocus --sync "$window"
    # The list has the focus; the next is 新建班级…. In the dialog the
    # fields are clicked as a teacher would: the class's name, the school's,
    # then back to 选择文件…, where the file's path is typed.
    xdotool key --delay 100 Tab space
    sleep 0.5
    local dialog
    dialog=$(xdotool search --onlyvisible --pid "$program" --name 新建班级 | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
    click 300 50
    xdotool type --delay 100 三年级二班
    click 300 78
    xdotool type --delay 100 第一实验小学
    xdotool key --delay 200 shift+Tab shift+Tab space
    for _ in $(seq 50); do
        xdotool search --onlyvisible --pid "$program" --name 选择名单文件 >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 0.5
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 1
    import -window root "$2"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=''
}
shot "$work/good.txt" "$here/docs/classes-preview.png"
shot "$work/faults.txt" "$here/docs/classes-fault.png"
