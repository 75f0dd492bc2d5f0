#!/usr/bin/env bash
# Configures and builds into build/ (warnings are errors), with clang, the
# compiler the tests' build uses too.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCELMORA_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
