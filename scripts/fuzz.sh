#!/usr/bin/env bash
# Builds the RTF reader's fuzz target with clang and runs it: scripts/fuzz.sh [seconds
# [libFuzzer options]] (default 1800 s). It starts from fuzz/seeds and, where it is there, the public corpus beside the
# project (read in place). Findings are written to fuzz-findings/; make each one a fixture test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBRINDLEMARK_FUZZ=ON >/dev/null
cmake --build build-fuzz --target rtf_reader_fuzz
mkdir -p fuzz-findings
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
seeds=(fuzz/seeds)
if [[ -d ../shared/corpus/rtf ]]; then
    seeds+=(../shared/corpus/rtf)
fi
# Inputs up to 128 KiB, so that what a file repeats can add up; a single allocation past
# 512 MiB is a finding.
build-fuzz/fuzz/rtf_reader_fuzz -max_total_time="${1:-1800}" -max_len=131072 -timeout=10 \
    -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix=fuzz-findings/ \
    "${@:2}" "$corpus" "${seeds[@]}"
