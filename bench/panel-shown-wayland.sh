#!/bin/sh
# The clipboard panel on Wayland, from the moment a later launch's request reaches the running copy
# ("opening the clipboard panel") until the panel holds the keyboard focus, read from the running
# copy's own log with Qt's millisecond times; the goal is under 50 ms. The first run maps the panel
# for the first time. Run in a headless sway session, e.g.:
#   scripts/with-wayland --compositor sway bench/panel-shown-wayland.sh BUILD_DIR
# BUILD_DIR must hold gorvina; wtype closes the panel between runs.
set -eu

build=${1:?usage: panel-shown-wayland.sh BUILD_DIR}
gorvina=$(find "$build" -name gorvina -type f -perm -u+x 2>/dev/null | head -n 1)
[ -n "$gorvina" ] || { echo "gorvina missing in $build" >&2; exit 2; }
work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_CACHE_HOME="$work/home/cache"
export QT_LOGGING_RULES="gorvina.app.info=true" QT_MESSAGE_PATTERN="%{time process} %{message}"
mkdir -p "$HOME"
"$gorvina" >"$work/gorvina.log" 2>&1 &
app=$!
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null; rm -rf "$work"' EXIT

lines() { grep -c "$1" "$work/gorvina.log" || true; }
waitFor() {
    until [ "$(lines "$1")" -ge "$2" ]; do
        kill -0 $app 2>/dev/null || { cat "$work/gorvina.log" >&2; exit 1; }
        sleep 0.01
    done
}
waitFor "已启动" 1
runs=${RUNS:-10}
for run in $(seq "$runs"); do
    "$gorvina" --show >/dev/null 2>&1
    waitFor "the clipboard panel has the keyboard focus" "$run"
    wtype -k Escape
    sleep 0.3
done
awk '/opening the clipboard panel/ { start = $1 }
     /the clipboard panel has the keyboard focus/ && start != "" {
         printf "run %d: %.0f ms\n", ++run, ($1 - start) * 1000; start = "" }' "$work/gorvina.log"
