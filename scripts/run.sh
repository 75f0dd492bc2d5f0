#!/usr/bin/env bash
# Sets everything up, builds, and starts the controller simulator in the foreground.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/sim/tq8sim "$@"
