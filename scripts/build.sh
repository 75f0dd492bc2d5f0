#!/usr/bin/env bash
# Configures and builds everything, the tests included, into build/ (warnings are
# errors), with clang, the compiler the tests' build uses too. A build/ that
# scripts/run.sh configured without the tests gets them back.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCELMORA_WERROR=ON -DCELMORA_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
