#!/bin/bash
# Configures and builds one of the two builds: native (build/native) or win32 (build/win32).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=$1
jobs=$(nproc)
case "$kind" in
  native) cmake -S "$root" -B "$root/build/native" -G Ninja >/dev/null ;;
  win32) cmake -S "$root" -B "$root/build/win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null ;;
  *) echo "usage: build.sh native|win32" >&2; exit 2 ;;
esac
cmake --build "$root/build/$kind" -j "$jobs"
