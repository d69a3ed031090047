#!/bin/bash
# Relaunch -> launch line: the real program started again over a history of 10,000 entries (about
# 1 KiB of text each) next to the same relaunch over an empty history, both on the same cores, one
# after the other in each round; and CopyQ's relaunch over 10,000 entries when it is installed. Run on
# a display, e.g.:
#   scripts/with-xserver bench/relaunch.sh BUILD_DIR
# BUILD_DIR must hold gorvina and gorvina-bench-store (configure with -DGORVINA_BUILD_BENCH=ON).
# RUNS (default 10) rounds; CORES (default 2) is the core list both programs are pinned to.
set -eu

build=${1:?usage: relaunch.sh BUILD_DIR}
gorvina=$(find "$build" -name gorvina -type f -perm -u+x | head -n 1)
store=$(find "$build" -name gorvina-bench-store -type f -perm -u+x | head -n 1)
[ -n "$gorvina" ] && [ -n "$store" ] || { echo "gorvina or gorvina-bench-store missing in $build" >&2; exit 2; }
runs=${RUNS:-10}
pin="taskset -c ${CORES:-2}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DBUS_SESSION_BUS_ADDRESS=disabled:

# A private home per case: $1 is its name.
use_home() {
    export HOME="$work/$1" XDG_CONFIG_HOME="$work/$1/config" XDG_DATA_HOME="$work/$1/data"
    export XDG_CACHE_HOME="$work/$1/cache" XDG_RUNTIME_DIR="$work/$1/runtime"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# Milliseconds from the start of gorvina until its launch line is on standard output.
time_to_launch_line() {
    rm -f "$work/line"
    mkfifo "$work/line"
    local start end pid line
    start=$(date +%s%N)
    $pin "$gorvina" >"$work/line" 2>>"$work/gorvina.log" &
    pid=$!
    exec 3<"$work/line"
    read -r line <&3
    end=$(date +%s%N)
    exec 3<&-
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

use_home empty
time_to_launch_line >/dev/null
use_home full
"$store" --write-history "$XDG_DATA_HOME/DidoZidad" "$XDG_CONFIG_HOME/Gorvina/Gorvina.conf"
time_to_launch_line >/dev/null
entries=$(grep -o '"contentHash"' "$XDG_DATA_HOME/DidoZidad/history.json" | wc -l)
[ "$entries" = 10000 ] || { echo "the history holds $entries entries after a launch, not 10,000" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
: >"$work/empty.ms"
: >"$work/full.ms"
for run in $(seq "$runs"); do
    use_home empty
    empty=$(time_to_launch_line)
    use_home full
    full=$(time_to_launch_line)
    echo "run $run: empty history $empty ms, 10,000 entries $full ms"
    echo "$empty" >>"$work/empty.ms"
    echo "$full" >>"$work/full.ms"
done
empty=$(median <"$work/empty.ms")
full=$(median <"$work/full.ms")
echo "gorvina median: empty history $empty ms, 10,000 entries $full ms, ratio $(echo "scale=2; $full / $empty" | bc)"

if command -v copyq >/dev/null; then
    use_home copyq
    export COPYQ_SETTINGS_PATH="$HOME/copyq"
    copyq_relaunch() {
        local start end
        start=$(date +%s%N)
        $pin copyq >/dev/null 2>&1 &
        until copyq size >/dev/null 2>&1; do :; done
        end=$(date +%s%N)
        copyq exit >/dev/null 2>&1 || true
        wait 2>/dev/null || true
        echo $(((end - start) / 1000000))
    }
    copyq_relaunch >/dev/null
    copyq config maxitems 10000 >/dev/null
    copyq eval 'var text = ""; while (text.length < 1000) text += "the quick brown fox jumps over the lazy dog; ";
                for (var i = 0; i < 10000; ++i) add("Entry " + i + ": " + text)' >/dev/null
    copyq exit >/dev/null 2>&1 || true
    wait 2>/dev/null || true
    : >"$work/copyq.ms"
    for run in $(seq "$runs"); do copyq_relaunch >>"$work/copyq.ms"; done
    echo "copyq median: 10,000 entries $(median <"$work/copyq.ms") ms"
else
    echo "copyq is not installed: its relaunch is not measured"
fi
