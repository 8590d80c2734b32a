#!/bin/bash
# All the tests: the native build's (under ASan and UBSan) and the win32 build's under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" native
ctest --test-dir "$root/build/native" --output-on-failure -j "$(nproc)"
"$root/scripts/build.sh" win32
"$root/scripts/with-wine.sh" ctest --test-dir "$root/build/win32" --output-on-failure -j 4
