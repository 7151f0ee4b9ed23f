#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DBRINDLEMARK_TESTS=OFF -DBRINDLEMARK_BENCHMARKS=OFF
exec "${BUILD_DIR:-build}/app/brindlemark"
