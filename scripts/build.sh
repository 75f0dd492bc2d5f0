#!/usr/bin/env bash
# Sets up what the tests need, then configures and builds everything, the tests
# and benchmarks included, into build/: the configuration of scripts/run.sh (the
# system's compiler, RelWithDebInfo, the precompiled headers, warnings shown but
# not errors) with the tests added. A build/ that scripts/run.sh configured
# without the tests gets them; the programs' files compile the same either way.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/configure.sh -DCELMORA_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
