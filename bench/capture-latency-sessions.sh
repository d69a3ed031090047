#!/bin/sh
# The screenshot's start in one run on every kind of session: the X11 figure (hot key → overlay
# painted, scripts/with-xserver) beside the Wayland ones (sway: the --screenshot hand-off → overlay;
# KWin: the injected key → overlay), each on one 1920x1080 output.
#   bench/capture-latency-sessions.sh BUILD_DIR [RUNS]
set -eu

build=${1:?usage: capture-latency-sessions.sh BUILD_DIR [RUNS]}
runs=${2:-10}
here=$(cd "$(dirname "$0")/.." && pwd)
x11=$(find "$build" -name gorvina-bench-capture-latency -type f -perm -u+x | head -n 1)
wayland=$(find "$build" -name gorvina-bench-capture-latency-wayland -type f -perm -u+x | head -n 1)
[ -n "$x11" ] && [ -n "$wayland" ] || { echo "the latency benchmarks are missing in $build" >&2; exit 2; }
# Sanitizer builds report the leaks of libraries at exit; the figures are what counts here.
export ASAN_OPTIONS=detect_leaks=0

echo "== X11"
GORVINA_TEST_SCREENS=1920x1080 "$here/scripts/with-xserver" "$x11" --runs "$runs" | grep -E '^(screens|gorvina  hot key)'
for compositor in sway kwin; do
    echo "== Wayland, $compositor"
    "$here/scripts/with-wayland" --compositor "$compositor" "$wayland" --runs "$runs" | grep -E '^(sway|KWin|gorvina)'
done
