#!/usr/bin/env bash
# Sets everything up (the programs and the tests), builds, and runs the whole
# test suite. The windowed front end's tests start X servers of their own (Xvfb)
# and keep their screenshots in build/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
