#!/usr/bin/env bash
# Builds the RTF reader's fuzz target with clang and runs it: scripts/fuzz.sh [seconds]
# (default 1800). Findings are written to fuzz-findings/; make each one a fixture test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz
CC=clang CXX=clang++ BUILD_DIR=build-fuzz scripts/build.sh -DBRINDLEMARK_FUZZ=ON
mkdir -p fuzz-findings
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
build-fuzz/fuzz/rtf_reader_fuzz -max_total_time="${1:-1800}" -max_len=16384 -timeout=10 \
    -artifact_prefix=fuzz-findings/ "$corpus" fuzz/seeds
