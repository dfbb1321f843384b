#!/usr/bin/env bash
# The menu entry's launcher, with /bin/pwd as its program: the folder it
# starts the program in, that folder's mode, its fallback folder in the home
# folder, and the moves of a zsm1.pkl left in the home folder or in the
# fallback folder (by a second name on one file system, by a copy across
# two, and what a move that fails leaves).
#   launcher_test.sh DEFAULT CLASS OTHER_CLASS   (the classes: 三年级'二班, 四年级一班)
set -euo pipefail
default=$1 class=$2 other=$3
declare -A own_folder
own_folder[$default]="成长记录"
own_folder[$class]="成长记录/三年级'二班"
own_folder[$other]="成长记录/四年级一班"
unreachable=/proc/none/文档
work=$(mktemp -d)
stick=$work/stick
cleanup() {
    mountpoint -q "$stick" 2>/dev/null && umount "$stick"
    chmod -R u+w "$work"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "$1" >&2
    exit 1
}
check() {
    [[ "$2" == "$3" ]] || fail "$1: got '$2', expected '$3'"
}
# A home folder of its own for each case, its documents folder at $1.
new_home() {
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -p "$home/.config"
    documents_at "$1"
}
documents_at() {
    echo "XDG_DOCUMENTS_DIR=\"$1\"" >"$home/.config/user-dirs.dirs"
}
run() {
    env -u XDG_CONFIG_HOME HOME="$home" sh "$1"
}
# What the program would save at "关闭" in the folder it was started in.
save_in() {
    printf '%s' "$2" >"$1/zsm1.pkl"
}
scores_in() {
    if [[ -e $1/zsm1.pkl ]]; then cat "$1/zsm1.pkl"; else echo none; fi
}
# The entries of folder $1 named zsm1.pkl or like a copy on its way there.
score_names_in() {
    find "$1" -maxdepth 1 -name 'zsm1.pkl*' -printf '%f\n' | sed 's/-[0-9]*$/-N/' | sort | tr '\n' ' '
}
# Three copies of program $1 started at the same moment all start in $2.
start_together() {
    for copy in 1 2 3; do
        run "$1" >"$work/started-$copy" 2>/dev/null &
    done
    wait
    for copy in 1 2 3; do
        check "started together $copy" "$(cat "$work/started-$copy")" "$2"
    done
}

# Without a configured documents folder, xdg-user-dir names the home folder.
new_home '$HOME'
rm "$home/.config/user-dirs.dirs"
check "unconfigured" "$(run "$default")" "$home/成长记录"
check "unconfigured mode" "$(stat -c %a "$home/成长记录")" 700
new_home '$HOME/文档'
documents=$home/文档
check "class" "$(run "$class")" "$documents/${own_folder[$class]}"
check "class modes" "$(stat -c %a "$documents/成长记录" "$documents/${own_folder[$class]}" | tr '\n' ' ')" "700 700 "

# The default launcher moves the home folder's scores whenever its folder
# has none, never over scores there; a class's launcher never takes them.
new_home '$HOME/文档'
documents=$home/文档
save_in "$home" old
check "moving" "$(run "$default" 2>/dev/null)" "$documents/成长记录"
check "moved" "$(scores_in "$documents/成长记录")" old
check "home after the move" "$(scores_in "$home")" none
save_in "$home" newer
run "$default" >/dev/null
check "kept" "$(scores_in "$documents/成长记录")" old
check "home kept" "$(scores_in "$home")" newer
rm "$documents/成长记录/zsm1.pkl"
run "$default" >/dev/null 2>&1
check "moved again" "$(scores_in "$documents/成长记录")" newer
save_in "$home" default
run "$class" >/dev/null
check "class folder" "$(ls -A "$documents/${own_folder[$class]}")" ""
check "home kept for the default" "$(scores_in "$home")" default
rm "$documents/成长记录/zsm1.pkl"
start_together "$default" "$documents/成长记录"
check "moved once of three" "$(scores_in "$documents/成长记录")" default
check "home after three" "$(score_names_in "$home")" ""

# A link moves as a link to the same file, a relative one still finds it,
# and one to a stick that is not plugged in keeps pointing there.
new_home '$HOME/文档'
documents=$home/文档
mkdir -p "$home/Sync" && echo linked >"$home/Sync/zsm1.pkl"
ln -s Sync/zsm1.pkl "$home/zsm1.pkl"
run "$default" >/dev/null 2>&1
check "link moved" "$(cat "$documents/成长记录/zsm1.pkl")" linked
check "link gone from home" "$(ls "$home" | grep -c zsm1.pkl)" 0
rm "$documents/成长记录/zsm1.pkl"
ln -s /media/none/zsm1.pkl "$home/zsm1.pkl"
check "link to a stick that is out" "$(run "$default" 2>/dev/null)" "$documents/成长记录"
check "it still points there" "$(readlink "$documents/成长记录/zsm1.pkl")" /media/none/zsm1.pkl

# A documents folder that cannot be made: each program starts in a folder
# of its own in the home folder, made for the teacher alone, also when
# they start at the same moment; never in the home folder, whose zsm1.pkl
# the default program takes as on any day.
for round in 1 2 3 4 5; do
    new_home "$unreachable"
    for program in "$default" "$class" "$other"; do
        run "$program" >"$home/started-$(basename "$program")" 2>/dev/null &
    done
    wait
    for program in "$default" "$class" "$other"; do
        check "fallback $round ${own_folder[$program]}" "$(cat "$home/started-$(basename "$program")")" \
            "$home/${own_folder[$program]}"
        check "fallback mode ${own_folder[$program]}" "$(stat -c %a "$home/${own_folder[$program]}")" 700
    done
done
save_in "$home" legacy
check "fallback takes the home's scores" "$(run "$default" 2>/dev/null)" "$home/成长记录"
check "taken" "$(scores_in "$home/成长记录")" legacy
check "home emptied" "$(scores_in "$home")" none

# A fallback day, then a normal day. Where the documents folder has no
# scores, the fallback day's move there and the lesson goes on from them.
# Where it has scores, they are the class's history: the normal day starts
# with them, and the fallback day's file stays, untouched, until the next
# fallback day goes on with it; nothing is combined or replaced.
for program in "$default" "$class"; do
    new_home "$unreachable"
    own=${own_folder[$program]}
    check "fallback day $own" "$(run "$program")" "$home/$own"
    save_in "$home/$own" "fallback day"
    documents_at '$HOME/文档'
    check "normal day $own" "$(run "$program" 2>/dev/null)" "$home/文档/$own"
    check "fallback day's scores moved $own" "$(scores_in "$home/文档/$own")" "fallback day"
    check "fallback folder emptied $own" "$(scores_in "$home/$own")" none

    save_in "$home/文档/$own" "normal day"
    documents_at "$unreachable"
    check "second fallback day $own" "$(run "$program")" "$home/$own"
    check "starts afresh $own" "$(scores_in "$home/$own")" none
    save_in "$home/$own" "second fallback day"
    documents_at '$HOME/文档'
    check "next normal day $own" "$(run "$program" 2>"$home/said")" "$home/文档/$own"
    check "history kept $own" "$(scores_in "$home/文档/$own")" "normal day"
    check "fallback day kept $own" "$(scores_in "$home/$own")" "second fallback day"
    grep -qF "$home/$own/zsm1.pkl" "$home/said" || fail "the fallback day's file is not named: $(cat "$home/said")"
    documents_at "$unreachable"
    check "third fallback day goes on $own" "$(run "$program")" "$home/$own"
done

# No folder of its own at all: the program starts where it keeps no scores
# and may not write, never in a folder of another program's scores; the
# default's scores in the home folder are its own.
new_home "$unreachable"
touch "$home/成长记录"
check "no folder" "$(run "$class" 2>/dev/null)" /
check "no folder, default" "$(run "$default" 2>/dev/null)" /
save_in "$home" default
check "no folder, the default's scores" "$(run "$default" 2>/dev/null)" "$home"

# Across file systems, by a copy flushed before it takes its name: a small
# tmpfs as the documents folder. A copy that does not fit leaves the scores
# where they were, whole, and the program starts there; with room, the next
# start moves them.
mkdir "$stick"
if [[ $(id -u) == 0 ]] && mount -t tmpfs -o size=64k,mode=0777 tmpfs "$stick" 2>/dev/null; then
    new_home "$stick/文档"
    head -c 5000 /dev/urandom >"$work/scores"
    cp "$work/scores" "$home/zsm1.pkl"
    check "across" "$(run "$default" 2>/dev/null)" "$stick/文档/成长记录"
    cmp "$work/scores" "$stick/文档/成长记录/zsm1.pkl" || fail "the copy differs"
    check "copy on the stick" "$(stat -c %d "$stick/文档/成长记录/zsm1.pkl")" "$(stat -c %d "$stick")"
    check "copy private" "$(stat -c %a "$stick/文档/成长记录/zsm1.pkl")" 600
    check "home after the copy" "$(score_names_in "$home")" ""
    check "nothing beside the copy" "$(score_names_in "$stick/文档/成长记录")" "zsm1.pkl "

    rm -rf "$stick/文档"
    head -c 200000 /dev/urandom >"$work/scores"
    cp "$work/scores" "$home/zsm1.pkl"
    check "copy that does not fit" "$(run "$default" 2>/dev/null)" "$home"
    cmp "$work/scores" "$home/zsm1.pkl" || fail "the scores changed when the copy failed"
    check "no half copy" "$(score_names_in "$stick/文档/成长记录")" ""
    mount -o remount,size=1m "$stick"
    check "room again" "$(run "$default" 2>/dev/null)" "$stick/文档/成长记录"
    cmp "$work/scores" "$stick/文档/成长记录/zsm1.pkl" || fail "the copy after the failure differs"
    check "home after the retry" "$(score_names_in "$home")" ""

    rm -rf "$stick/文档"
    cp "$work/scores" "$home/zsm1.pkl"
    start_together "$default" "$stick/文档/成长记录"
    cmp "$work/scores" "$stick/文档/成长记录/zsm1.pkl" || fail "copies at once: the scores differ"
    check "copies at once: the home" "$(score_names_in "$home")" ""
    check "copies at once: one file" "$(score_names_in "$stick/文档/成长记录")" "zsm1.pkl "

    rm -rf "$stick/文档"
    mount -o remount,size=64k "$stick"
    documents_at "$unreachable"
    run "$class" >/dev/null
    cp "$work/scores" "$home/${own_folder[$class]}/zsm1.pkl"
    documents_at "$stick/文档"
    check "fallback scores that do not fit" "$(run "$class" 2>/dev/null)" "$home/${own_folder[$class]}"
    cmp "$work/scores" "$home/${own_folder[$class]}/zsm1.pkl" || fail "the fallback day's scores changed"
    check "no half copy of the fallback day" "$(score_names_in "$stick/文档/${own_folder[$class]}")" ""
else
    echo "skipped: the moves across file systems need root and a tmpfs mount"
fi

if [[ $(id -u) != 0 ]]; then
    # A folder that takes no new file: the scores stay where they are.
    new_home '$HOME/只读'
    mkdir -p "$home/只读/成长记录" && chmod 500 "$home/只读/成长记录"
    save_in "$home" home
    check "move refused" "$(run "$default" 2>/dev/null)" "$home"
    check "scores stay" "$(scores_in "$home")" home
    # A home folder that keeps its names: the second name goes again, and
    # the scores stay in one place.
    new_home "$work/文档-$$"
    save_in "$home" home
    chmod 555 "$home"
    check "old name kept" "$(run "$default" 2>/dev/null)" "$home"
    check "scores kept" "$(scores_in "$home")" home
    check "no second name" "$(scores_in "$work/文档-$$/成长记录")" none
    chmod 755 "$home"
else
    echo "skipped as root: refused moves (run as nobody)"
fi
echo "launcher: folders of their own, made private, scores moved whole whenever the folder has none"
