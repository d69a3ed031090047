#!/bin/sh
# `gorvina history list --limit 50` and `gorvina history get 0` as whole processes, with a copy
# running that holds 10,000 entries; the goals are 20 ms and 15 ms. Run on a display, e.g.:
#   scripts/with-xserver bench/terminal-commands.sh BUILD_DIR
# BUILD_DIR must hold gorvina; an optimised build (scripts/build run) gives the figures that count.
set -eu

build=${1:?usage: terminal-commands.sh BUILD_DIR}
gorvina=$(find "$build" -name gorvina -type f -perm -u+x | head -n 1)
[ -n "$gorvina" ] || { echo "gorvina missing in $build" >&2; exit 2; }
work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_CACHE_HOME="$work/home/cache" DBUS_SESSION_BUS_ADDRESS=disabled: ASAN_OPTIONS=detect_leaks=0
mkdir -p "$XDG_DATA_HOME/DidoZidad" "$XDG_CONFIG_HOME/Gorvina"
chmod -R 700 "$HOME"
# The history limit is at its largest, so the copy keeps all 10,000.
printf '[General]\nClipboardHistoryLimit=10000\n' >"$XDG_CONFIG_HOME/Gorvina/Gorvina.conf"
python3 - "$XDG_DATA_HOME/DidoZidad/history.json" <<'PY'
import hashlib, json, sys, uuid
records = []
for i in range(10000):
    text = f"entry {i}: " + "some copied words of an ordinary length " * 3
    records.append({"id": str(uuid.UUID(int=i + 1)).upper(), "kind": 0, "text": text,
                    "contentHash": hashlib.sha256(("text:" + text).encode()).hexdigest(),
                    "createdAt": "2026-12-01T10:00:00Z"})
with open(sys.argv[1], "w") as f:
    json.dump(records, f)
PY
chmod 600 "$XDG_DATA_HOME/DidoZidad/history.json"
"$gorvina" >"$work/gorvina.log" 2>&1 &
app=$!
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null; rm -rf "$work"' EXIT
until grep -q 'Gorvina 已启动' "$work/gorvina.log"; do sleep 0.05; done
[ "$("$gorvina" history list | wc -l)" -eq 10000 ] || { echo "the copy does not hold 10,000 entries" >&2; exit 1; }

# Median and fastest of RUNS whole-process runs, in milliseconds.
measure() {
    for run in $(seq "${RUNS:-50}"); do
        start=$(date +%s%N)
        "$gorvina" "$@" >/dev/null
        echo $(( ($(date +%s%N) - start) / 1000 ))
    done | sort -n | awk '{ t[NR] = $1 } END { printf "median %.1f ms, fastest %.1f ms", t[int((NR + 1) / 2)] / 1000, t[1] / 1000 }'
}
echo "history list --limit 50: $(measure history list --limit 50) (goal < 20 ms)"
echo "history get 0:            $(measure history get 0) (goal < 15 ms)"
