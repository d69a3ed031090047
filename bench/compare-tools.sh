#!/bin/sh
# Whole-process timings: gorvina-tool format against jq -S ., and gorvina-tool compare-text against
# GNU diff -u, on the benchmark inputs, both pinned to the same core (CORE, 2 unless given) so the
# ratio holds on a busy machine; for the comparisons also the bytes written and the lines marked.
# Usage: bench/compare-tools.sh BUILD_DIR [DATA_DIR]
# BUILD_DIR must hold gorvina-tool and gorvina-bench-data (configure with -DGORVINA_BUILD_BENCH=ON).
set -eu

build=${1:?usage: compare-tools.sh BUILD_DIR [DATA_DIR]}
data=${2:-$(mktemp -d)}
tool=$(find "$build" -name gorvina-tool -type f -perm -u+x | head -n 1)
generator=$(find "$build" -name gorvina-bench-data -type f -perm -u+x | head -n 1)
[ -n "$tool" ] && [ -n "$generator" ] || { echo "gorvina-tool or gorvina-bench-data missing in $build" >&2; exit 2; }
command -v jq >/dev/null || { echo "jq is missing (apt-get install -y jq)" >&2; exit 2; }
"$generator" "$data"

# hyperfine when present; otherwise the mean of a timed loop. Prints the mean wall time in ms.
results=$(mktemp)
pin=
command -v taskset >/dev/null && pin="taskset -c ${CORE:-2}"
measure() {
    label=$1
    shift
    set -- "$pin $*"
    if command -v hyperfine >/dev/null; then
        hyperfine --warmup 2 --runs "${RUNS:-10}" --style none --export-json "$results" "$*" >/dev/null 2>&1
        echo "$label: $(jq '.results[0].mean * 1000 | . * 10 | round / 10' "$results") ms"
    else
        start=$(date +%s%N)
        i=0
        while [ $i -lt "${RUNS:-10}" ]; do sh -c "$*" >/dev/null 2>&1 || true; i=$((i + 1)); done
        echo "$label: $(( ($(date +%s%N) - start) / ${RUNS:-10} / 1000000 )) ms"
    fi
}

for document in nested_objects number_heavy one_long_line deeply_nested; do
    file="$data/$document.json"
    echo "== $document.json ($(wc -c <"$file") bytes)"
    measure "gorvina-tool format" "$tool format $file > /dev/null"
    measure "jq -S ." "jq -S . $file > /dev/null"
done

for pair in budget_1999_lines large_100000_lines_20_changes scattered_20000_lines_200_edits; do
    left="$data/$pair.left.txt"
    right="$data/$pair.right.txt"
    echo "== $pair"
    # Both exit 1 when the texts differ; only the time matters here.
    measure "gorvina-tool compare-text" "$tool compare-text $left $right > /dev/null; true"
    measure "diff -u" "diff -u $left $right > /dev/null; true"
    echo "bytes written: gorvina-tool $("$tool" compare-text "$left" "$right" | wc -c)," \
        "diff -u $(diff -u "$left" "$right" | wc -c)"
    echo "lines marked: gorvina-tool $("$tool" compare-text "$left" "$right" | grep -c '^[-+][^-+]')," \
        "diff $(diff "$left" "$right" | grep -c '^[<>]')"
done
rm -f "$results"
