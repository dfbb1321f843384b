#!/usr/bin/env bash
# The menu entry's launcher, with /bin/echo as its program: the scores
# folder it gives the program (--folder), that folder's mode, its fallback
# folder in the home folder, a folder used before that is gone (never made
# again), and the moves of a zsm1.pkl left in the home folder or in the
# fallback folder (by a second name on one file system, by a copy across
# two, and what a move that fails leaves).
#   launcher_test.sh DEFAULT CLASS OTHER_CLASS   (the classes: 三年级'二班, 四年级一班)
set -euo pipefail
# As root the run mounts (its work folder and a small "stick"), always in a
# mount namespace of its own, which it enters first and marks by its first
# argument: a run killed at its time limit leaves nothing mounted behind.
mounts=shared
if [[ ${1-} == --own-mounts ]]; then
    mounts=own
    shift
elif [[ $EUID == 0 ]] && unshare --mount --propagation private true 2>/dev/null; then
    exec unshare --mount --propagation private bash "$0" --own-mounts "$@"
fi
own_mounts() {
    [[ $mounts == own ]]
}
default=$1 class=$2 other=$3
declare -A own_folder
own_folder[$default]="成长记录"
own_folder[$class]="成长记录/三年级'二班"
own_folder[$other]="成长记录/四年级一班"
unreachable=/proc/none/文档
unset XDG_CONFIG_HOME XDG_STATE_HOME
# The work folder in memory, away from a disk that other tests keep busy
# with their flushes: a tmpfs of the run's own, or else /dev/shm.
if own_mounts; then
    work=$(mktemp -d)
    mount -t tmpfs -o mode=0700 tmpfs "$work"
else
    work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
fi
stick=$work/stick
cleanup() {
    if own_mounts; then
        umount -R "$work" && rmdir "$work"
    else
        chmod -R u+w "$work" && rm -rf "$work"
    fi
}
trap cleanup EXIT

fail() {
    echo "$1" >&2
    exit 1
}
check() {
    [[ "$2" == "$3" ]] || fail "$1: got '$2', expected '$3'"
}
# The launcher's program echoes its arguments: $2, what it echoed, gives
# the program the folder $3, which is there.
started() {
    check "$1" "$2" "--folder $3"
    [[ -d $3 ]] || fail "$1: $3 is not there"
}
# A home folder of its own for each case, with a folder 文档; its documents
# folder at $1.
homes=0
new_home() {
    home=$work/home.$((homes += 1))
    mkdir -p "$home/.config" "$home/文档"
    documents_at "$1"
}
documents_at() {
    echo "XDG_DOCUMENTS_DIR=\"$1\"" >"$home/.config/user-dirs.dirs"
}
run() {
    HOME="$home" sh "$1"
}
# What the program would save at "关闭" in the folder it was started in.
save_in() {
    printf '%s' "$2" >"$1/zsm1.pkl"
}
scores_in() {
    if [[ -e $1/zsm1.pkl ]]; then echo "$(<"$1/zsm1.pkl")"; else echo none; fi
}
# The entries of folder $1 named zsm1.pkl or like a copy on its way there.
score_names_in() {
    local names=() entry
    for entry in "$1"/zsm1.pkl*; do
        [[ -e $entry ]] || continue
        entry=${entry##*/}
        [[ $entry =~ ^(.*-)[0-9]+$ ]] && entry=${BASH_REMATCH[1]}N
        names+=("$entry")
    done
    [[ ${#names[@]} == 0 ]] || printf '%s ' "${names[@]}"
}
# Three copies of program $1 started at the same moment all start in $2.
start_together() {
    for copy in 1 2 3; do
        run "$1" >"$work/started-$copy" 2>/dev/null &
    done
    wait
    for copy in 1 2 3; do
        started "started together $copy" "$(<"$work/started-$copy")" "$2"
    done
}

# Without a configured documents folder, xdg-user-dir names the home folder.
new_home '$HOME'
rm "$home/.config/user-dirs.dirs"
started "unconfigured" "$(run "$default")" "$home/成长记录"
new_home '$HOME/文档'
documents=$home/文档
started "class" "$(run "$class")" "$documents/${own_folder[$class]}"
check "modes" "$(stat -c %a "$work/home.1/成长记录" "$documents/成长记录" "$documents/${own_folder[$class]}" | tr '\n' ' ')" \
    "700 700 700 "
# The documents folder itself is never made: a folder named that is not
# there is like one on a stick that is out.
new_home '$HOME/新文档'
started "documents not there" "$(run "$default")" "$home/成长记录"
[[ ! -e $home/新文档 ]] || fail "the documents folder was made"

# Made on the first start, found on every later one. A folder used before
# that was moved, renamed or removed, or the documents folder an empty
# mount point of a stick that is out: the program is given the folder as it
# was (and says it is missing); nothing is made and no scores move.
#   gone WHAT PROGRAM MOVED   (MOVED under the documents folder, "." the
#                              documents folder itself, left empty)
gone() {
    new_home '$HOME/文档'
    local documents=$home/文档 own=${own_folder[$2]}
    started "$1: first start" "$(run "$2")" "$documents/$own"
    if [[ $3 == . ]]; then
        mv "$documents" "$home/U盘上的文档" && mkdir "$documents"
    else
        mv "$documents/$3" "$documents/$3-旧"
    fi
    save_in "$home" home
    local before
    before=$(find "$home" | sort)
    check "$1" "$(run "$2" 2>/dev/null)" "--folder $documents/$own"
    check "$1: nothing made or moved" "$(find "$home" | sort)" "$before"
}
gone "renamed" "$default" 成长记录
gone "class renamed" "$class" "${own_folder[$class]}"
gone "the folder above the class renamed" "$class" 成长记录
gone "stick out" "$default" .
gone "stick out, class" "$other" .
# The folders used are kept by the XDG rule: in XDG_STATE_HOME when it is
# absolute, else in ~/.local/state.
new_home '$HOME/文档'
XDG_STATE_HOME=$home/状态 run "$default" >/dev/null
check "in XDG_STATE_HOME" "$(<"$home/状态/chengzhang/scores-folders")" "$home/文档/成长记录"
(cd "$home" && XDG_STATE_HOME=状态2 run "$class" >/dev/null)
check "a relative XDG_STATE_HOME ignored" "$(<"$home/.local/state/chengzhang/scores-folders")" \
    "$home/文档/${own_folder[$class]}"
[[ ! -e $home/状态2 ]] || fail "a relative XDG_STATE_HOME was used"

# The default launcher moves the home folder's scores whenever its folder
# has none, never over scores there; a class's launcher never takes them.
new_home '$HOME/文档'
documents=$home/文档
save_in "$home" old
started "moving" "$(run "$default" 2>/dev/null)" "$documents/成长记录"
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
check "link moved" "$(<"$documents/成长记录/zsm1.pkl")" linked
[[ ! -e $home/zsm1.pkl && ! -L $home/zsm1.pkl ]] || fail "link not gone from home"
rm "$documents/成长记录/zsm1.pkl"
ln -s /media/none/zsm1.pkl "$home/zsm1.pkl"
started "link to a stick that is out" "$(run "$default" 2>/dev/null)" "$documents/成长记录"
check "it still points there" "$(readlink "$documents/成长记录/zsm1.pkl")" /media/none/zsm1.pkl

# A documents folder that is not there: each program starts in a folder of
# its own in the home folder, made for the teacher alone, also when they
# start at the same moment; never in the home folder, whose zsm1.pkl the
# default program takes as on any day.
for round in 1 2; do
    new_home "$unreachable"
    for program in "$default" "$class" "$other"; do
        run "$program" >"$home/started-${program##*/}" 2>/dev/null &
    done
    wait
    for program in "$default" "$class" "$other"; do
        started "fallback $round ${own_folder[$program]}" "$(<"$home/started-${program##*/}")" \
            "$home/${own_folder[$program]}"
    done
    check "fallback modes" "$(stat -c %a "$home/成长记录" "$home/${own_folder[$class]}" "$home/${own_folder[$other]}" |
        tr '\n' ' ')" "700 700 700 "
done
save_in "$home" legacy
started "fallback takes the home's scores" "$(run "$default" 2>/dev/null)" "$home/成长记录"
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
    started "fallback day $own" "$(run "$program")" "$home/$own"
    save_in "$home/$own" "fallback day"
    documents_at '$HOME/文档'
    started "normal day $own" "$(run "$program" 2>/dev/null)" "$home/文档/$own"
    check "fallback day's scores moved $own" "$(scores_in "$home/文档/$own")" "fallback day"
    check "fallback folder emptied $own" "$(scores_in "$home/$own")" none

    save_in "$home/文档/$own" "normal day"
    documents_at "$unreachable"
    started "second fallback day $own" "$(run "$program")" "$home/$own"
    check "starts afresh $own" "$(scores_in "$home/$own")" none
    save_in "$home/$own" "second fallback day"
    documents_at '$HOME/文档'
    started "next normal day $own" "$(run "$program" 2>"$home/said")" "$home/文档/$own"
    check "history kept $own" "$(scores_in "$home/文档/$own")" "normal day"
    check "fallback day kept $own" "$(scores_in "$home/$own")" "second fallback day"
    [[ $(<"$home/said") == *"$home/$own/zsm1.pkl"* ]] || fail "the fallback day's file is not named: $(<"$home/said")"
    documents_at "$unreachable"
    started "third fallback day goes on $own" "$(run "$program")" "$home/$own"
done

# No folder of its own at all: the program starts where it keeps no scores
# and may not write, never in a folder of another program's scores; the
# default's scores in the home folder are its own.
new_home "$unreachable"
touch "$home/成长记录"
started "no folder" "$(run "$class" 2>/dev/null)" /
started "no folder, default" "$(run "$default" 2>/dev/null)" /
save_in "$home" default
started "no folder, the default's scores" "$(run "$default" 2>/dev/null)" "$home"

# Across file systems, by a copy flushed before it takes its name: a small
# tmpfs as the stick holding the documents folder. A copy that does not fit
# leaves the scores where they were, whole, and the program starts there;
# with room, the next start moves them. Each case is a new account, whose
# first start makes its folder on the stick.
mkdir "$stick"
if own_mounts && mount -t tmpfs -o size=64k,mode=0777 tmpfs "$stick" 2>/dev/null; then
    new_stick_home() {
        rm -rf "$stick/文档"
        new_home "$stick/文档"
        mkdir "$stick/文档"
    }
    new_stick_home
    head -c 5000 /dev/urandom >"$work/scores"
    cp "$work/scores" "$home/zsm1.pkl"
    started "across" "$(run "$default" 2>/dev/null)" "$stick/文档/成长记录"
    cmp "$work/scores" "$stick/文档/成长记录/zsm1.pkl" || fail "the copy differs"
    check "copy on the stick" "$(stat -c %d "$stick/文档/成长记录/zsm1.pkl")" "$(stat -c %d "$stick")"
    check "copy private" "$(stat -c %a "$stick/文档/成长记录/zsm1.pkl")" 600
    check "home after the copy" "$(score_names_in "$home")" ""
    check "nothing beside the copy" "$(score_names_in "$stick/文档/成长记录")" "zsm1.pkl "

    # The documents folder the stick itself, pulled out: its mount point
    # stays as an empty folder of the computer's own disk, which takes
    # nothing; put back, it is used again.
    mkdir "$work/medium" "$work/U盘"
    mount -t tmpfs -o size=64k tmpfs "$work/medium"
    mount --bind "$work/medium" "$work/U盘"
    new_home "$work/U盘"
    started "on the stick" "$(run "$default")" "$work/U盘/成长记录"
    umount "$work/U盘"
    check "stick out" "$(run "$default" 2>/dev/null)" "--folder $work/U盘/成长记录"
    [[ ! -e $work/U盘/成长记录 ]] || fail "made on the computer's disk under the stick's mount point"
    mount --bind "$work/medium" "$work/U盘"
    started "stick back" "$(run "$default")" "$work/U盘/成长记录"

    new_stick_home
    head -c 200000 /dev/urandom >"$work/scores"
    cp "$work/scores" "$home/zsm1.pkl"
    started "copy that does not fit" "$(run "$default" 2>/dev/null)" "$home"
    cmp "$work/scores" "$home/zsm1.pkl" || fail "the scores changed when the copy failed"
    check "no half copy" "$(score_names_in "$stick/文档/成长记录")" ""
    mount -o remount,size=1m "$stick"
    started "room again" "$(run "$default" 2>/dev/null)" "$stick/文档/成长记录"
    cmp "$work/scores" "$stick/文档/成长记录/zsm1.pkl" || fail "the copy after the failure differs"
    check "home after the retry" "$(score_names_in "$home")" ""

    new_stick_home
    cp "$work/scores" "$home/zsm1.pkl"
    start_together "$default" "$stick/文档/成长记录"
    cmp "$work/scores" "$stick/文档/成长记录/zsm1.pkl" || fail "copies at once: the scores differ"
    check "copies at once: the home" "$(score_names_in "$home")" ""
    check "copies at once: one file" "$(score_names_in "$stick/文档/成长记录")" "zsm1.pkl "

    new_stick_home
    mount -o remount,size=64k "$stick"
    documents_at "$unreachable"
    run "$class" >/dev/null
    cp "$work/scores" "$home/${own_folder[$class]}/zsm1.pkl"
    documents_at "$stick/文档"
    started "fallback scores that do not fit" "$(run "$class" 2>/dev/null)" "$home/${own_folder[$class]}"
    cmp "$work/scores" "$home/${own_folder[$class]}/zsm1.pkl" || fail "the fallback day's scores changed"
    check "no half copy of the fallback day" "$(score_names_in "$stick/文档/${own_folder[$class]}")" ""
else
    echo "skipped: the moves across file systems need root, a mount namespace of their own and a tmpfs mount"
fi

if [[ $EUID != 0 ]]; then
    # A folder that takes no new file: the scores stay where they are.
    new_home '$HOME/只读'
    mkdir -p "$home/只读/成长记录" && chmod 500 "$home/只读/成长记录"
    save_in "$home" home
    started "move refused" "$(run "$default" 2>/dev/null)" "$home"
    check "scores stay" "$(scores_in "$home")" home
    # A home folder that keeps its names: the second name goes again, and
    # the scores stay in one place.
    new_home "$work/文档-$homes"
    mkdir "$work/文档-$homes"
    save_in "$home" home
    chmod 555 "$home"
    started "old name kept" "$(run "$default" 2>/dev/null)" "$home"
    check "scores kept" "$(scores_in "$home")" home
    check "no second name" "$(scores_in "$work/文档-$homes/成长记录")" none
    chmod 755 "$home"
else
    echo "skipped as root: refused moves (run as nobody)"
fi
echo "launcher: folders of their own, made private on the first start and never again, scores moved whole whenever the folder has none"
