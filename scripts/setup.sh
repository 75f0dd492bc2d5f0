#!/usr/bin/env bash
# Installs what building and running the programs need (Debian 12); with --tests
# also what building and running the tests needs (clang with lld and its
# sanitizer and fuzzing runtimes, ccache, GoogleTest, an X server of the tests'
# own and a window manager for it, and xwininfo, with which continuous
# integration sees the demo's windows). Safe to run again.
#   bash scripts/setup.sh           the programs
#   bash scripts/setup.sh --tests   the programs and the tests
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libcurl4-openssl-dev
  libwxgtk3.2-dev
  # the text viewer of the reports: xdg-open, a viewer it opens text files
  # with, and a terminal for $EDITOR
  xdg-utils l3afpad xterm
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(
    clang lld libclang-rt-dev ccache
    libgtest-dev libgmock-dev
    libx11-dev xvfb xauth openbox x11-utils
  )
elif [ -n "${1:-}" ]; then
  echo "usage: bash scripts/setup.sh [--tests]" >&2
  exit 2
fi

# One query for all of them (a query per package costs seconds on a busy machine,
# and this runs on every start): the installed ones print "ii", any other state
# or an unknown package is missing.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/^ii *\([^ :]*\).*/\1/p' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<< "$installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
