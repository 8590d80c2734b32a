#!/bin/bash
# Installs what the builds and tests need on a Debian 12 machine (as root), only what is missing,
# and the further Debian packages named as arguments (ffmpeg for the speed table and --input):
# setup.sh [PACKAGE...]
set -euo pipefail
packages=(g++ g++-mingw-w64-i686 wine wine32:i386 fonts-liberation xvfb xauth cmake ninja-build
          googletest libbenchmark-dev imagemagick fonts-dejavu-core x11-apps "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
