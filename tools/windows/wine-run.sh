#!/usr/bin/env bash
# Runs a Windows program in a prefix made by tools/windows/wine-prefix.sh and
# exits with the program's exit code.
#   bash tools/windows/wine-run.sh [--wait] PREFIX PROGRAM [ARGUMENTS...]
# --wait also waits until every process of the prefix has ended: a program
# that starts another and returns at once (an NSIS uninstaller, which runs
# from a copy of itself) is then done too.
# Sourced, it only defines wine_run PREFIX PROGRAM [ARGUMENTS...], which runs
# the program the same way, and wine_wait PREFIX.

# Wine links the Windows user's Documents, Desktop and the like to the Unix
# home when there is one, and the tests must never write into the real one:
# wine is given a home that does not exist. Wine takes the Windows locale
# (zh-CN, code page 936) from the Unix one, which glibc has only once it is
# compiled: wine-prefix.sh compiles it into the prefix.
wine_run() {
    local prefix=$1
    shift
    env -u LANGUAGE -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
        WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all \
        WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree=d;mshtml=d' \
        WINELOADER=/usr/lib/wine/wine64 HOME="$prefix/no-home" \
        LOCPATH="$prefix/locale" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
        /usr/lib/wine/wine64 "$@"
}

wine_wait() {
    WINEPREFIX=$1 wineserver -w
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -uo pipefail
    wait_all=false
    [[ ${1:-} == --wait ]] && { wait_all=true; shift; }
    if [[ $# -lt 2 ]]; then
        echo "用法：bash tools/windows/wine-run.sh [--wait] wine前缀 程序 [参数…]" >&2
        exit 2
    fi
    prefix=$(realpath -e -- "$1") || exit 2
    shift
    wine_run "$prefix" "$@"
    status=$?
    if $wait_all; then
        wine_wait "$prefix" || exit
    fi
    exit "$status"
fi
