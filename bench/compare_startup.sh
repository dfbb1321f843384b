#!/usr/bin/env bash
# Side-by-side figures of the program against its floor, in one run, on a
# virtual X server. Run after `bash tools/check.sh` (it uses build/):
#   bash bench/compare_startup.sh [RUNS]
# Start-up: a minimal Qt window, the same with one label of Han text (the
# floor a CJK font sets), the program's own main window built by its own
# code with nothing else of start-up (bench/same_window: no score file, no
# roster, no listing) and the program, in turn, RUNS times each (default
# 11), watched from outside until the window is mapped and painted; medians
# of wall time, CPU time and peak memory, and the program's ratios to all
# three: to the same window, its own cost on top of what the toolkit needs
# to draw that window.
# Then a class's build with 60 names (built in build-class-bench/) and the
# same 60 names as a class made by chengzhang-classes (`--class`, in a home
# folder of the script's own) beside the default build, the chart button
# (first and later press, 42 and 10,000 names), the record button (9 and
# 1,000,000 digits) and the score file steps.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="$here/build/bin"
runs=${1:-11}

# The class's build, its names made up of 12 surnames and 5 given names.
class_build="$here/build-class-bench"
mkdir -p "$class_build"
for surname in 赵 钱 孙 李 周 吴 郑 王 冯 陈 曾 欧阳; do
    for given in 一鸣 子涵 雨桐 浩然 思远; do echo "$surname$given"; done
done >"$class_build/names.txt"
source "$here/tools/class-options.sh"
parse_class_options --roster "$class_build/names.txt" --class 基准班 --id bench
cmake -S "$here" -B "$class_build" -G Ninja -DCHENGZHANG_TESTS=OFF -DCHENGZHANG_BENCH=OFF \
    "${cmake_class_options[@]}" >/dev/null
cmake --build "$class_build" --target chengzhang -j 2 >/dev/null

source "$here/tools/virtual-display.sh"
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
start_virtual_display

# The same names as a class of the class window, made in a home of its own.
own_home="$work/home"
mkdir -p "$own_home"
own_entry=$(HOME="$own_home" XDG_DATA_HOME= XDG_CONFIG_HOME= \
    "$bin/chengzhang-classes" --add "$class_build/names.txt" --class 基准班 | tail -n 1)
own_id=$(sed -n 's/^Exec=.* --class //p' "$own_entry")
own_start() { HOME="$own_home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$bin/startup_watch" "$bin/chengzhang" --class "$own_id"; }

cd "$work"
for _ in $(seq "$runs"); do
    "$bin/startup_watch" "$bin/empty_window" >>empty.txt
    "$bin/startup_watch" "$bin/han_window" >>han.txt
    "$bin/startup_watch" "$bin/same_window" >>same.txt
    "$bin/startup_watch" "$bin/chengzhang" >>program.txt
    "$bin/startup_watch" "$class_build/bin/chengzhang-bench" >>class.txt
    own_start >>own.txt
done

# A term of history beside the score file (200 lessons, 8,000 awards, none
# lost) against the same folder without it, in turn.
mkdir -p "$work/plain" "$work/term"
"$bin/make_history" "$work/term" 200 40
for _ in $(seq "$runs"); do
    (cd "$work/plain" && "$bin/startup_watch" "$bin/chengzhang") >>plain.txt
    (cd "$work/term" && "$bin/startup_watch" "$bin/chengzhang") >>term.txt
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
column() { awk -v c="$2" '{print $c}' "$1" | median; }
echo "start-up, median of $runs runs each:"
echo "            minimal   Han text same window   program   ratio to minimal, to Han text, to same window"
for c in 1 2 3; do
    name=$(echo "wall_ms cpu_ms peak_KiB" | cut -d' ' -f"$c")
    e=$(column empty.txt "$c")
    h=$(column han.txt "$c")
    s=$(column same.txt "$c")
    p=$(column program.txt "$c")
    awk -v n="$name" -v e="$e" -v h="$h" -v s="$s" -v p="$p" \
        'BEGIN {printf "  %-9s %10.2f %10.2f %10.2f %10.2f   %5.2fx %5.2fx %6.3fx\n", n, e, h, s, p, p / e, p / h, p / s}'
done
echo "            default   60 names   ratio  --class 60   ratio (class build, class window's class; same runs)"
for c in 1 2 3; do
    name=$(echo "wall_ms cpu_ms peak_KiB" | cut -d' ' -f"$c")
    p=$(column program.txt "$c")
    k=$(column class.txt "$c")
    o=$(column own.txt "$c")
    awk -v n="$name" -v p="$p" -v k="$k" -v o="$o" \
        'BEGIN {printf "  %-9s %10.2f %10.2f   %5.3fx %10.2f   %5.3fx\n", n, p, k, k / p, o, o / p}'
done

echo "            no history  a term of history   ratio (200 lessons, 8,000 awards; same runs)"
for c in 1 2 3; do
    name=$(echo "wall_ms cpu_ms peak_KiB" | cut -d' ' -f"$c")
    p=$(column plain.txt "$c")
    t=$(column term.txt "$c")
    awk -v n="$name" -v p="$p" -v t="$t" 'BEGIN {printf "  %-9s %10.2f %10.2f   %5.3fx\n", n, p, t, t / p}'
done

# The chart action writes its listing to standard output too: only the
# benchmark's own rows are read.
bench_rows() { "$@" --benchmark_format=csv 2>/dev/null | grep '^"BM_'; }
press() { bench_rows "$bin/chart_bench" --benchmark_filter="$1" | awk -F, '{print $3}'; }
echo "chart button, press until painted (ms):"
for n in 42 10000; do
    first=$(for _ in $(seq 5); do press "FirstPress/$n/"; done | median)
    later=$(press "LaterPress/$n/")
    awk -v n="$n" -v f="$first" -v l="$later" 'BEGIN {printf "  %5d names: first %8.2f  later %8.2f  ratio %5.2fx\n", n, f, l, f / l}'
done

echo "actions on the 42-name table (CPU us per press):"
bench_rows "$bin/actions_bench" |
    awk -F, '{gsub(/"/, "", $1); printf "  %-22s %12.1f\n", $1, $4}'

echo "score file steps (ns per entry, 1,000 vs 1,000,000 entries):"
bench_rows "$bin/score_stream_bench" --benchmark_filter='/1000$|/1000000$' |
    awk -F, '{gsub(/"/, "", $1); split($1, p, "/"); v[p[1] "/" p[2]] = $4 * 1e6 / p[2]}
             END {for (b in v) if (b ~ /\/1000$/) { k = b; sub(/\/1000$/, "", k);
                  printf "  %-22s %8.1f %8.1f  ratio %5.2fx\n", k, v[b], v[k "/1000000"], v[k "/1000000"] / v[b] }}'
