#!/bin/bash
# On GNOME's compositor: a text copied by a Wayland program (wl-copy) until the running program, an
# X client of Xwayland, has recorded it (history.json rewritten), timed from wl-copy's return. Goal:
# under 30 ms. Run in a headless GNOME session, e.g.:
#   scripts/with-wayland --compositor mutter bench/gnome-copy-to-record.sh BUILD_DIR
# BUILD_DIR must hold gorvina; RUNS=N sets the number of copies (10).
set -eu

build=${1:?usage: gnome-copy-to-record.sh BUILD_DIR}
gorvina=$(find "$build" -name gorvina -type f -perm -u+x | head -n 1)
[ -n "$gorvina" ] || { echo "gorvina missing in $build" >&2; exit 2; }
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
# The program chooses its display itself, as when GNOME starts it.
unset QT_QPA_PLATFORM
"$gorvina" >"$work/gorvina.log" 2>&1 &
app=$!
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null; rm -rf "$work"' EXIT
history="$XDG_DATA_HOME/DidoZidad/history.json"
sleep 3

stamp() { stat -c %i.%.9Y "$history" 2>/dev/null || echo none; }
for run in $(seq "${RUNS:-10}"); do
    before=$(stamp)
    wl-copy "text copied on Wayland $run"
    returned=$(date +%s%N)
    while [ "$(stamp)" = "$before" ]; do sleep 0.002; done
    echo "run $run: $(( ($(date +%s%N) - returned) / 1000000 )) ms"
    sleep 0.5
done
