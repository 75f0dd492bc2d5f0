#!/usr/bin/env bash
# Configures and builds everything, the tests included, into build/ (warnings are
# errors).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCELMORA_WERROR=ON -DCELMORA_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
