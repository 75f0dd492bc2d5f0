#!/usr/bin/env bash
# Installs what building and testing need (Debian 12). Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang lld libclang-rt-dev ccache pkg-config
  libgtest-dev libgmock-dev
  libcurl4-openssl-dev
  libwxgtk3.2-dev libx11-dev xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
