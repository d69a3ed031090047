#!/bin/sh
# A copied 3000 x 2000 PNG until the running program has recorded it (history.json rewritten), with the
# real program and the real clipboard. Run on a display, e.g.:
#   scripts/with-xserver bench/copy-to-record.sh BUILD_DIR
# BUILD_DIR must hold gorvina and gorvina-bench-store (configure with -DGORVINA_BUILD_BENCH=ON).
set -eu

build=${1:?usage: copy-to-record.sh BUILD_DIR}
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
# xclip keeps serving in the background until the next copy replaces it.
for run in $(seq "${RUNS:-10}"); do
    printf 'text between pictures %s' "$run" | xclip -selection clipboard
    sleep 1.5
    before=$(stamp)
    start=$(date +%s%N)
    xclip -selection clipboard -t image/png -i "$work/copied.png"
    while [ "$(stamp)" = "$before" ]; do sleep 0.005; done
    echo "run $run: $(( ($(date +%s%N) - start) / 1000000 )) ms"
done
