#!/bin/sh
# Whole-process timings of text recognition on the 1400×340 timing picture: gorvina-tool ocr against
# the tesseract command line with the same languages, all pinned to the same core (CORE, 2 unless
# given) so the ratio holds on a busy machine. tesseract runs twice: as installed, where OpenMP starts
# a thread per core that then fight over the one core, and limited to one thread
# (OMP_THREAD_LIMIT=1), as gorvina-tool's helper always runs it.
# Usage: bench/compare-ocr.sh BUILD_DIR
# BUILD_DIR must hold gorvina-tool, gorvina-ocr and gorvina-bench-ocr (configure with
# -DGORVINA_BUILD_BENCH=ON).
set -eu

build=${1:?usage: compare-ocr.sh BUILD_DIR}
tool=$(find "$build" -name gorvina-tool -type f -perm -u+x | head -n 1)
sampler=$(find "$build" -name gorvina-bench-ocr -type f -perm -u+x | head -n 1)
[ -n "$tool" ] && [ -n "$sampler" ] || { echo "gorvina-tool or gorvina-bench-ocr missing in $build" >&2; exit 2; }
command -v tesseract >/dev/null || { echo "tesseract is missing (apt-get install -y tesseract-ocr)" >&2; exit 2; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
picture="$folder/speed.png"
QT_QPA_PLATFORM=offscreen "$sampler" --speed-sample "$picture" 2>/dev/null

# The languages gorvina-tool reads outside Taiwan, Hong Kong and Macao.
languages=chi_sim+eng
pin=
command -v taskset >/dev/null && pin="taskset -c ${CORE:-2}"
# hyperfine when present; otherwise the mean of a timed loop after one run to warm the caches.
# Prints the mean wall time in ms.
measure() {
    label=$1
    shift
    if command -v hyperfine >/dev/null; then
        results="$folder/results.json"
        hyperfine --warmup 1 --runs "${RUNS:-10}" --style none --export-json "$results" "$pin $*" >/dev/null 2>&1
        echo "$label: $(jq '.results[0].mean * 1000 | round' "$results") ms"
    else
        sh -c "$pin $*" >/dev/null 2>&1
        start=$(date +%s%N)
        i=0
        while [ $i -lt "${RUNS:-10}" ]; do sh -c "$pin $*" >/dev/null 2>&1; i=$((i + 1)); done
        echo "$label: $(( ($(date +%s%N) - start) / ${RUNS:-10} / 1000000 )) ms"
    fi
}

echo "== 1400x340 picture, $languages, pinned to core ${CORE:-2}"
measure "gorvina-tool ocr" "$tool ocr $picture"
measure "tesseract" "tesseract $picture stdout -l $languages"
measure "tesseract, OMP_THREAD_LIMIT=1" "env OMP_THREAD_LIMIT=1 tesseract $picture stdout -l $languages"
echo "lines: gorvina-tool $("$tool" ocr "$picture" | wc -l)," \
    "tesseract $(tesseract "$picture" stdout -l "$languages" 2>/dev/null | grep -c .)"
