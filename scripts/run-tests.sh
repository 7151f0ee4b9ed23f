#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite. Arguments go to
# CMake (CI passes -DBRINDLEMARK_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DBRINDLEMARK_TESTS=ON -DBRINDLEMARK_BENCHMARKS=ON "$@"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
