#!/usr/bin/env bash
# Checks the Windows downloads of a stage under wine, as a teacher would use
# them: the portable zip unpacks to 成长记录/ with an empty 分数/ and the
# Chinese names intact; the installer puts the program under
# %LOCALAPPDATA%\Programs\成长记录 with its shortcuts and its Add/Remove
# Programs entry, refuses while the program is in use, and its uninstaller
# takes the program away but leaves every score file as it was.
#   bash tools/windows/check-installer.sh STAGE [PREFIX]
#   bash tools/windows/check-installer.sh --stand-in [PREFIX]
# --stand-in checks with a stage of two small programs built here
# (tools/windows/fixtures/stand-in.c) that record how they were started; the
# shortcuts are then also started, and each must start its program in the
# scores folder. PREFIX keeps a clean wine prefix between runs
# (tools/windows/wine-prefix.sh); each run works in a copy of it.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage="用法：bash tools/windows/check-installer.sh 程序文件夹|--stand-in [wine前缀文件夹]"
[[ $# -ge 1 && $# -le 2 ]] || { echo "$usage" >&2; exit 2; }
# A run takes well under a minute; one that hangs (a dialog nobody sees, a
# wine process that never ends) is ended with everything it started.
limit=900
if [[ -z ${CHENGZHANG_CHECK_INSTALLER_TIMED:-} ]]; then
    CHENGZHANG_CHECK_INSTALLER_TIMED=1 exec timeout -k 10 "$limit" bash "${BASH_SOURCE[0]}" "$@"
fi
trap 'echo "检查失败：$limit 秒还没做完" >&2; exit 124' TERM
# Silent installs and removals open no window: wine runs them without a
# display, so none is started and one the caller has is not used.
unset DISPLAY WAYLAND_DISPLAY
source "$here/wine-run.sh"
source "$here/debian-packages.sh"
install_missing gcc-mingw-w64-x86-64-posix unzip python3

work=$(mktemp -d)
holder_input=
cleanup() {
    [[ -z $holder_input ]] || exec {holder_input}>&-
    [[ ! -d $work/prefix ]] || wine_wait "$work/prefix" || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "检查失败：$1" >&2
    exit 1
}
expect() {
    local message=$1
    shift
    if ! "$@"; then
        echo "检查失败：$message" >&2
        failures=$((failures + 1))
    fi
}

build_fixture() {
    x86_64-w64-mingw32-gcc-posix -municode -O2 -Wall -Wextra -Werror -static \
        -o "$2" "$here/fixtures/$1.c"
}

stand_in=false
if [[ $1 == --stand-in ]]; then
    stand_in=true
    stage="$work/stage"
    mkdir -p "$stage/platforms" "$stage/translations"
    build_fixture stand-in "$stage/成长记录.exe"
    cp "$stage/成长记录.exe" "$stage/chengzhang-classes.exe"
    printf 'a library\n' >"$stage/platforms/qwindows.dll"
    printf '界面的中文\n' >"$stage/translations/中文 说明.txt"
else
    stage=$(realpath -e -- "$1") || { echo "$usage" >&2; exit 2; }
fi
build_fixture hold-open "$work/hold-open.exe"

# Reads what the checks need from files wine writes: a shortcut's target and
# working folder (the Shell Link format: the LinkInfo's local path, ANSI in
# the prefix's code page 936 unless the Unicode form is there, then the
# counted UTF-16 strings), the values of one key of a `reg export` file, and
# the zip's entries with whether each name is flagged UTF-8.
read_helper='
import struct, sys, zipfile

def lnk(path):
    data = open(path, "rb").read()
    if data[:4] != b"L\0\0\0":
        sys.exit(f"{path}: not a shortcut")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos, target = 0x4C, ""
    if flags & 0x1:
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if flags & 0x2:
        size, header, info_flags, _, base, _, suffix = struct.unpack_from("<7I", data, pos)
        def ansi(offset):
            return data[pos + offset:data.index(b"\0", pos + offset)].decode("gbk")
        def wide(offset):
            end = pos + offset
            while data[end:end + 2] != b"\0\0":
                end += 2
            return data[pos + offset:end].decode("utf-16-le")
        if info_flags & 0x1:
            if header >= 0x24:
                base_u, suffix_u = struct.unpack_from("<2I", data, pos + 28)
                target = wide(base_u) + wide(suffix_u)
            else:
                target = ansi(base) + ansi(suffix)
        pos += size
    strings = {}
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "workdir"), (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            pos += 2
            if flags & 0x80:
                strings[name] = data[pos:pos + 2 * count].decode("utf-16-le")
                pos += 2 * count
            else:
                strings[name] = data[pos:pos + count].decode("gbk")
                pos += count
    print(target)
    print(strings.get("workdir", "").rstrip("\0"))

def reg(path):
    for line in open(path, encoding="utf-16").read().splitlines():
        if line.startswith("\""):
            name, value = line.split("=", 1)
            if value.startswith("\""):
                value = value[1:-1].replace("\\\"", "\"").replace("\\\\", "\\")
            elif value.startswith("dword:"):
                value = str(int(value[6:], 16))
            print(f"{name[1:-1]}={value}")

def zip_names(path):
    for entry in zipfile.ZipFile(path).infolist():
        utf8 = entry.flag_bits & 0x800 or entry.filename.isascii()
        print(("utf8 " if utf8 else "other ") + entry.filename)

{"lnk": lnk, "reg": reg, "zip": zip_names}[sys.argv[1]](sys.argv[2])
'
read_file() {
    /usr/bin/python3 -c "$read_helper" "$@"
}

# Downloads.
packages=$(bash "$here/package.sh" "$stage" "$work/out" 0.0.0-check) || fail "package.sh 没能打包"
echo "$packages"
setup="$work/out/chengzhang-setup-0.0.0-check.exe"
portable="$work/out/chengzhang-portable-0.0.0-check.zip"

# The portable zip: one top folder, every name flagged UTF-8, the stage
# byte for byte (unpacked by Debian's unzip, not the writer's library) and
# an empty 分数 beside the program.
entries=$(read_file zip "$portable")
expect "zip 里有没标成 UTF-8 的文件名：$(grep -v '^utf8 ' <<<"$entries" | head -n3)" \
    test -z "$(grep -v '^utf8 ' <<<"$entries")"
expect "zip 里有“成长记录/”以外的顶层项：$(grep -v '^utf8 成长记录/' <<<"$entries" | head -n3)" \
    test -z "$(grep -v '^utf8 成长记录/' <<<"$entries")"
expect "zip 里没有“成长记录/分数/”文件夹" grep -qx 'utf8 成长记录/分数/' <<<"$entries"
mkdir "$work/unzipped"
unzip -q "$portable" -d "$work/unzipped" || fail "unzip 解不开 $portable"
expect "解压后的“成长记录/分数”不是空文件夹" \
    test -d "$work/unzipped/成长记录/分数" -a -z "$(ls -A "$work/unzipped/成长记录/分数" 2>/dev/null)"
expect "解压后的“成长记录/”和程序文件夹不一样" \
    diff -r -x 分数 "$stage" "$work/unzipped/成长记录"

# A clean prefix of its own for this run.
if [[ $# -eq 2 ]]; then
    clean=$(bash "$here/wine-prefix.sh" "$2") || fail "wine-prefix.sh 没能建好 wine 前缀"
    cp -a "$clean" "$work/prefix"
else
    bash "$here/wine-prefix.sh" "$work/prefix" >/dev/null || fail "wine-prefix.sh 没能建好 wine 前缀"
fi
prefix="$work/prefix"

windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}
unix_path() {
    wine_run "$prefix" winepath -u "$1"
}
export_key() {
    rm -f "$work/key.reg"
    wine_run "$prefix" reg export "$1" "$(windows_path "$work/key.reg")" /y >/dev/null 2>&1 &&
        read_file reg "$work/key.reg"
}
value_of() {
    sed -n "s/^$1=//p" <<<"$2"
}

folders=$(export_key 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders') ||
    fail "读不出 wine 前缀里用户的文件夹"
win_install="$(value_of 'Local AppData' "$folders")\\Programs\\成长记录"
win_scores="$(value_of Personal "$folders")\\成长记录"
install=$(unix_path "$win_install")
scores=$(unix_path "$win_scores")
programs=$(unix_path "$(value_of Programs "$folders")")
desktop=$(unix_path "$(value_of Desktop "$folders")")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\chengzhang'

shortcut_is() {
    local lnk=$1 target=$2 workdir=$3 found
    found=$(read_file lnk "$lnk") || return 1
    [[ $found == "$target"$'\n'"$workdir" ]] || { echo "  $lnk：$found" >&2; return 1; }
}
same_as_stage() {
    diff -r -x 卸载成长记录.exe -x zsm1.pkl "$stage" "$install" >&2
}
run_installer() {
    wine_run "$prefix" "$(windows_path "$setup")" /S
}
refused() {
    ! "$@"
}

# Installing.
run_installer || fail "安装程序 /S 失败（退出码 $?）"
wine_wait "$prefix"
expect "安装后的程序文件和程序文件夹不一样（$install）" same_as_stage
expect "没有卸载程序 $install/卸载成长记录.exe" test -f "$install/卸载成长记录.exe"
expect "没有分数文件夹 $scores" test -d "$scores"
expect "开始菜单“成长记录”不对" \
    shortcut_is "$programs/成长记录.lnk" "$win_install\\成长记录.exe" "$win_scores"
expect "开始菜单“成长记录 · 班级”不对" \
    shortcut_is "$programs/成长记录 · 班级.lnk" "$win_install\\chengzhang-classes.exe" "$win_scores"
expect "桌面快捷方式“成长记录”不对" \
    shortcut_is "$desktop/成长记录.lnk" "$win_install\\成长记录.exe" "$win_scores"
entry=$(export_key "$uninstall_key") || fail "没有“添加或删除程序”的项 $uninstall_key"
expect "DisplayName 不是“成长记录”：$(value_of DisplayName "$entry")" \
    test "$(value_of DisplayName "$entry")" == 成长记录
expect "UninstallString 不对：$(value_of UninstallString "$entry")" \
    test "$(value_of UninstallString "$entry")" == "\"$win_install\\卸载成长记录.exe\""
expect "DisplayIcon 不对：$(value_of DisplayIcon "$entry")" \
    test "$(value_of DisplayIcon "$entry")" == "$win_install\\成长记录.exe,0"
expect "EstimatedSize 不对：$(value_of EstimatedSize "$entry") KB" \
    test "$(value_of EstimatedSize "$entry")" -ge "$(du -sk "$stage" | cut -f1)"

if $stand_in; then
    record="$work/started.txt"
    for lnk in "$programs/成长记录.lnk" "$programs/成长记录 · 班级.lnk" "$desktop/成长记录.lnk"; do
        rm -f "$record"
        CHENGZHANG_STAND_IN_RECORD=$(windows_path "$record") \
            wine_run "$prefix" start /wait /unix "$lnk" || fail "wine 启动不了 $lnk"
        # start returns before the program has run when it first opens a shortcut.
        wine_wait "$prefix"
        expect "$lnk 启动的程序不在分数文件夹里运行：$(cat "$record" 2>/dev/null)" \
            grep -qxF "cwd=$win_scores" "$record"
        expect "$lnk 启动的程序不在代码页 936 下运行" grep -qx 'acp=936' "$record"
    done
fi

# Scores the uninstaller must leave: the program's own, a class's, one put
# into the program's folder; and a shortcut the program made for a class.
mkdir -p "$scores/三年级二班"
for f in "$scores/zsm1.pkl" "$scores/三年级二班/zsm1.pkl" "$install/zsm1.pkl"; do
    head -c 4096 /dev/urandom >"$f"
done
mkdir "$work/kept"
cp "$scores/zsm1.pkl" "$work/kept/own.pkl"
cp "$scores/三年级二班/zsm1.pkl" "$work/kept/class.pkl"
cp "$install/zsm1.pkl" "$work/kept/install.pkl"
cp "$programs/成长记录.lnk" "$programs/成长记录（三年级二班）.lnk"

# While the program is in use, neither the installer nor the uninstaller
# goes on; the uninstaller runs in place (_?=) so that its exit code is its own.
coproc holder { wine_run "$prefix" "$(windows_path "$work/hold-open.exe")" "$win_install\\成长记录.exe"; }
holder_input=${holder[1]}
read -r ready <&"${holder[0]}" && [[ $ready == ready* ]] || fail "hold-open 没能占用 $win_install\\成长记录.exe"
expect "程序在运行时安装程序没有停下" refused run_installer
expect "程序在运行时卸载程序没有停下" \
    refused wine_run "$prefix" "$win_install\\卸载成长记录.exe" /S "_?=$win_install"
expect "程序在运行时卸载程序删了程序文件" same_as_stage
expect "程序在运行时卸载程序删了“添加或删除程序”的项" export_key "$uninstall_key" >/dev/null
exec {holder_input}>&-
holder_input=
wait "$holder_PID" || fail "hold-open 出错退出"

# Installing again over the installed program keeps the scores.
run_installer || fail "再次安装失败（退出码 $?）"
wine_wait "$prefix"
expect "再次安装后的程序文件不对" same_as_stage

# Uninstalling.
uninstaller=$(value_of UninstallString "$(export_key "$uninstall_key")")
uninstaller=${uninstaller//\"/}
wine_run "$prefix" "$uninstaller" /S || fail "卸载程序 /S 失败（退出码 $?）"
wine_wait "$prefix"
left=$(find "$install" -mindepth 1 ! -name zsm1.pkl -printf '%P\n' 2>/dev/null || true)
expect "卸载后程序文件夹里还有：$left" test -z "$left"
for lnk in "$programs/成长记录.lnk" "$programs/成长记录 · 班级.lnk" "$desktop/成长记录.lnk" \
    "$programs/成长记录（三年级二班）.lnk"; do
    expect "卸载后还有快捷方式 $lnk" test ! -e "$lnk"
done
expect "卸载后还有“添加或删除程序”的项" test -z "$(export_key "$uninstall_key" || true)"
expect "卸载动了分数 $scores/zsm1.pkl" cmp -s "$work/kept/own.pkl" "$scores/zsm1.pkl"
expect "卸载动了班级的分数 $scores/三年级二班/zsm1.pkl" \
    cmp -s "$work/kept/class.pkl" "$scores/三年级二班/zsm1.pkl"
expect "卸载动了程序文件夹里的分数 $install/zsm1.pkl" cmp -s "$work/kept/install.pkl" "$install/zsm1.pkl"

if [[ $failures -gt 0 ]]; then
    echo "$failures 项检查失败" >&2
    exit 1
fi
echo "安装程序和绿色版检查通过"
