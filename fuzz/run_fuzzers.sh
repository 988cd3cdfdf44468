#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz with clang++ and runs each one
# for the given seconds (default 60) on a scratch copy of its seed corpus in
# fuzz/corpus/. Any finding fails the run; its reproducer is kept and named.
# A longer run is the same call with a bigger number:
#   fuzz/run_fuzzers.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: fuzz/run_fuzzers.sh [seconds-per-target]" >&2
    exit 2
fi

# target and the longest input it gets: the conversion may meet an item over
# 32750 characters; key input has to fit into one pipe.
targets=(conversion:40000 number:16384 console_input:8192)

build="$repo/build-fuzz"
# MERIDOX_CLANGXX names another clang++ (.ci/full-check sets it).
cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER="${MERIDOX_CLANGXX:-clang++}" -DMERIDOX_FUZZ=ON \
    -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo </dev/null >/dev/null
names=()
for entry in "${targets[@]}"; do
    names+=("meridox_fuzz_${entry%%:*}")
done
cmake --build "$build" -j "$(nproc)" --target "${names[@]}" </dev/null

# Without halt_on_error an undefined-behaviour report would only be printed
# and the input would pass; settings given from outside stay in front.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}abort_on_error=1"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/meridox-fuzz.XXXXXX")"
failed=0
summary=()
for entry in "${targets[@]}"; do
    target="${entry%%:*}"
    maxLength="${entry##*:}"
    corpus="$scratch/$target/corpus"
    findings="$scratch/$target/findings"
    log="$scratch/$target/fuzz.log"
    mkdir -p "$corpus" "$findings"
    cp "$repo/fuzz/corpus/$target/"* "$corpus/"

    status=0
    "$build/fuzz/meridox_fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len="$maxLength" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" </dev/null >"$log" 2>&1 || status=$?

    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    corpusFiles="$(find "$corpus" -type f | wc -l)"
    findingFiles="$(find "$findings" -type f | wc -l)"
    # A sanitizer report that did not end the process still counts.
    if [[ $status -ne 0 || $findingFiles -ne 0 || -z "$executions" ]] ||
        grep -q -e 'runtime error:' -e '^==[0-9]*==ERROR' "$log"; then
        failed=1
        result="FAILED (exit $status, $findingFiles finding(s) in $findings, log $log)"
        tail -n 60 "$log" >&2
    else
        result="ok"
    fi
    summary+=("$(printf '%-14s %s executions in %ss, corpus %s files: %s' \
        "$target" "${executions:-no}" "$seconds" "$corpusFiles" "$result")")
done

printf '%s\n' "${summary[@]}"
if [[ $failed -ne 0 ]]; then
    echo "fuzzing found a fault; reproducers and logs are in $scratch" >&2
    exit 1
fi
rm -rf "$scratch"
