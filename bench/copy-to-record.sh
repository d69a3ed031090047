#!/bin/sh
# A copied text and a copied 3000 x 2000 PNG until the running program has recorded each (history.json
# rewritten), timed
# from the moment the copying program (xclip on X11, wl-copy on Wayland) returns, with the real
# program and the real clipboard. Run in a session, e.g.:
#   scripts/with-xserver bench/copy-to-record.sh BUILD_DIR
#   scripts/with-wayland --compositor sway bench/copy-to-record.sh BUILD_DIR
# or in all three, one after the other, with --all:
#   bench/copy-to-record.sh --all BUILD_DIR
# BUILD_DIR must hold gorvina and gorvina-bench-store (configure with -DGORVINA_BUILD_BENCH=ON).
set -eu

if [ "${1:-}" = --all ]; then
    shift
    here=$(cd "$(dirname "$0")" && pwd)
    scripts=$here/../scripts
    "$scripts/with-xserver" "$here/copy-to-record.sh" "$@"
    for compositor in sway kwin; do
        "$scripts/with-wayland" --compositor "$compositor" "$here/copy-to-record.sh" "$@"
    done
    exit
fi

build=${1:?usage: copy-to-record.sh [--all] BUILD_DIR}
gorvina=$(find "$build" -name gorvina -type f -perm -u+x | head -n 1)
store=$(find "$build" -name gorvina-bench-store -type f -perm -u+x | head -n 1)
[ -n "$gorvina" ] && [ -n "$store" ] || { echo "gorvina or gorvina-bench-store missing in $build" >&2; exit 2; }
work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_CACHE_HOME="$work/home/cache" DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -p "$HOME"
"$store" --write-copied-screenshot "$work/copied.png"
"$gorvina" >"$work/gorvina.log" 2>&1 &
app=$!
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null; rm -rf "$work"' EXIT
history="$XDG_DATA_HOME/DidoZidad/history.json"
sleep 2

stamp() { stat -c %i.%.9Y "$history" 2>/dev/null || echo none; }
# Copies standard input under the MIME type given (text when none). xclip and wl-copy both keep
# serving in the background until the next copy replaces them.
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    session="wayland (${XDG_CURRENT_DESKTOP:-unknown compositor})"
    copy() { wl-copy ${1:+--type "$1"}; }
else
    session=x11
    copy() { xclip -selection clipboard ${1:+-t "$1"}; }
fi
# Prints how long after the copy the history file changed from `before`.
record_time() {
    start=$(date +%s%N)
    while [ "$(stamp)" = "$1" ]; do sleep 0.002; done
    echo $(( ($(date +%s%N) - start) / 1000000 ))
}
for run in $(seq "${RUNS:-10}"); do
    before=$(stamp)
    printf 'text between pictures %s' "$run" | copy
    text=$(record_time "$before")
    sleep 1.5
    before=$(stamp)
    copy image/png <"$work/copied.png"
    picture=$(record_time "$before")
    echo "$session run $run: text $text ms, picture $picture ms"
    sleep 1.5
done
