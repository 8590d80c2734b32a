#!/bin/bash
# Runs a command with the win32 build's Wine prefix and one warm Wine server, inside Xvfb so that
# windows can be created (on the user's own display instead with TW_USE_DISPLAY=1 and DISPLAY set):
# with-wine.sh COMMAND...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=$root/build/win32/wineprefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$root/scripts/wine-prefix.sh" "$WINEPREFIX"
if [ -z "${TW_IN_XVFB:-}" ] && ! { [ "${TW_USE_DISPLAY:-}" = 1 ] && [ -n "${DISPLAY:-}" ]; }; then
  export TW_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
wineserver -p
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wine cmd /c exit 0 </dev/null >/dev/null 2>&1
"$@"
