#!/usr/bin/env bash
# The menu entry's launcher, with /bin/pwd as its program: the folder it
# starts the program in, that folder's mode, and the one-time move of the
# home folder's zsm1.pkl.
#   launcher_test.sh DEFAULT_LAUNCHER CLASS_LAUNCHER   (the class: 三年级'二班)
set -euo pipefail
default=$1 class=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home="$work/home"
mkdir -p "$home"

check() {
    [[ "$2" == "$3" ]] || { echo "$1: got '$2', expected '$3'" >&2; exit 1; }
}
run() {
    env -u XDG_CONFIG_HOME HOME="$home" sh "$1"
}

# Without a configured documents folder, xdg-user-dir names the home folder.
check "unconfigured" "$(run "$default")" "$home/成长记录"
check "unconfigured mode" "$(stat -c %a "$home/成长记录")" 700

mkdir -p "$home/.config"
echo 'XDG_DOCUMENTS_DIR="$HOME/文档"' >"$home/.config/user-dirs.dirs"
documents="$home/文档"
check "class" "$(run "$class")" "$documents/成长记录/三年级'二班"
check "class modes" "$(stat -c %a "$documents/成长记录" "$documents/成长记录/三年级'二班" | tr '\n' ' ')" "700 700 "

# The default launcher moves the home folder's scores once, never over
# scores already in its folder; a class's launcher never moves them.
echo old >"$home/zsm1.pkl"
check "moving" "$(run "$default" 2>/dev/null)" "$documents/成长记录"
check "moved" "$(cat "$documents/成长记录/zsm1.pkl")" old
check "home after the move" "$(ls "$home" | grep -c zsm1.pkl)" 0
echo newer >"$home/zsm1.pkl"
run "$default" >/dev/null
check "kept" "$(cat "$documents/成长记录/zsm1.pkl")" old
check "home kept" "$(cat "$home/zsm1.pkl")" newer
run "$class" >/dev/null
check "class folder" "$(ls -A "$documents/成长记录/三年级'二班")" ""

# A link moves as a link to the same file, and a relative one still finds it.
rm -rf "$documents/成长记录" "$home/zsm1.pkl"
mkdir -p "$home/Sync" && echo linked >"$home/Sync/zsm1.pkl"
ln -s Sync/zsm1.pkl "$home/zsm1.pkl"
run "$default" >/dev/null 2>&1
check "link moved" "$(cat "$documents/成长记录/zsm1.pkl")" linked
check "link gone from home" "$(ls "$home" | grep -c zsm1.pkl)" 0

# A documents folder that cannot be made, and scores that cannot move: the
# program still starts, where the scores are.
echo 'XDG_DOCUMENTS_DIR="/proc/none/文档"' >"$home/.config/user-dirs.dirs"
check "unreachable documents" "$(run "$class" 2>/dev/null)" "$home"
if [[ $(id -u) != 0 ]]; then
    echo 'XDG_DOCUMENTS_DIR="$HOME/只读"' >"$home/.config/user-dirs.dirs"
    mkdir -p "$home/只读/成长记录" && chmod 500 "$home/只读/成长记录"
    echo home >"$home/zsm1.pkl"
    check "move refused" "$(run "$default" 2>/dev/null)" "$home"
    check "scores stay" "$(cat "$home/zsm1.pkl")" home
fi
echo "launcher: folders made private, scores moved once"
