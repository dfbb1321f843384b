#!/usr/bin/env bash
# Runs one Windows test program under wine, for CTest (the Windows build's
# CMAKE_CROSSCOMPILING_EMULATOR) and GoogleTest's discovery alike:
#   bash tools/windows/wine-test.sh [--log FILE] PROGRAM [ARGUMENTS...]
# --log prints FILE once the program has ended: Qt Test's report, which
# reaches no standard output under wine, is written there (-o FILE,txt).
# The Chinese prefix of tools/windows/wine-prefix.sh is made once and
# shared by every test (made under a lock, as CTest starts several at once);
# its drive E: is a folder of its own with a volume serial other than C:'s,
# for the save on another medium. Qt's libraries and plugins and the
# compiler's runtime are found where they were built: nothing is copied
# beside the tests. Exits with the program's exit code.
#   CHENGZHANG_WINDOWS_CACHE   where the prefix lives (default /var/cache/chengzhang)
#   CHENGZHANG_WINDOWS_PREFIX  "qt-folder;libraries-folder" (build.sh sets it)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
log=
if [[ ${1:-} == --log ]]; then
    log=$2
    shift 2
    rm -f "$log"
fi
[[ $# -ge 1 ]] || { echo "用法：bash tools/windows/wine-test.sh 测试程序 [参数…]" >&2; exit 2; }
cache=${CHENGZHANG_WINDOWS_CACHE:-/var/cache/chengzhang}
prefix=$cache/wine-prefix-tests
drive_e=$cache/wine-prefix-tests-drive-e
prefixes=${CHENGZHANG_WINDOWS_PREFIX:-$(bash "$here/toolchain.sh" --where)}
qt=${prefixes%%;*}

mkdir -p "$cache"
{
    flock 9
    bash "$here/wine-prefix.sh" "$prefix" >/dev/null
    # Wine reads a drive's serial number from this file at its root.
    mkdir -p "$drive_e"
    [[ -f $drive_e/.windows-serial ]] || echo 5a4e4845 >"$drive_e/.windows-serial"
    [[ -f $prefix/drive_c/.windows-serial ]] || echo 1c0de0c1 >"$prefix/drive_c/.windows-serial"
    [[ $(readlink "$prefix/dosdevices/e:" || true) == "$drive_e" ]] || ln -sfn "$drive_e" "$prefix/dosdevices/e:"
    # Wine's display driver that needs no display: windows, their messages
    # and timers work without an X server.
    if ! grep -qs '^"Graphics"="null"' "$prefix/user.reg"; then
        bash "$here/wine-run.sh" "$prefix" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
        WINEPREFIX=$prefix wineserver -w
    fi
} 9>"$prefix.lock"

windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
QT_PLUGIN_PATH=$(windows_path "$qt/plugins")
export WINEPATH QT_PLUGIN_PATH
# Qt's offscreen platform finds fonts only in a folder it is given: the
# prefix's Chinese ones (wine-prefix.sh).
export QT_QPA_FONTDIR='C:\windows\Fonts'

export CHENGZHANG_OTHER_DRIVE=E:
# No test needs a display: Qt's tests run offscreen, and wine opens none.
unset DISPLAY WAYLAND_DISPLAY
# Wine's own background programs (services, devices), which the first
# program of a session starts, keep that program's output open long after
# it has ended: CTest would wait on them. The output goes through files.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
bash "$here/wine-run.sh" "$prefix" "$@" >"$out" 2>"$err" </dev/null || status=$?
cat "$out"
cat "$err" >&2
if [[ -n $log ]]; then
    cat "$log" 2>/dev/null || echo "没有测试报告：$log" >&2
fi
exit "$status"
