#!/usr/bin/env bash
# Configures build/ the way a person's build has it, the one place that says so:
# the system's compiler, RelWithDebInfo, the precompiled headers. Warnings show in
# the build's output but never stop it: a newer or older compiler than the one
# continuous integration uses may warn where ours does not. (CI builds this same
# configuration through scripts/run.sh and scripts/build.sh with CFLAGS and
# CXXFLAGS set to -Werror, which CMake takes when it first configures a folder.)
# Arguments add CMake settings: scripts/run.sh leaves the tests out,
# scripts/build.sh takes them for the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCELMORA_PCH=ON -DCELMORA_WERROR=OFF "$@"
