#!/usr/bin/env bash
# Sets up what the benchmarks need, then configures build/ as scripts/run.sh does
# (the system's compiler, RelWithDebInfo, the precompiled headers, warnings shown
# but not errors) with the benchmarks added, and builds the programs and the
# benchmarks there. The tests are scripts/test.sh's. A build/ that scripts/run.sh
# configured gets the benchmarks; the programs' files compile the same either way.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/configure.sh -DCELMORA_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)" --target celmora tq8sim celmora-passwords kwatrix bench/all
