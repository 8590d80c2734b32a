#!/bin/bash
# Makes the build's Wine prefix once (32-bit, quiet: no mono or gecko prompts, no crash dialog,
# unmanaged windows so that DestroyWindow does not wait for a window manager).
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/.tw-ready" ]; then
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  wineboot -i >/dev/null 2>&1 </dev/null
  cat > "$prefix/tw.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
  wine regedit "$prefix/tw.reg" >/dev/null 2>&1 </dev/null
  wineserver -w
  touch "$prefix/.tw-ready"
fi
