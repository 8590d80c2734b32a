#!/bin/bash
# The main job: builds the nine plug-ins and renders the stand-in host's test clip through each of
# them under Wine, with a non-default record per filter (scripts/showcase/<key>.args). Writes
# out/<plug-in>/source_NNN.png and result_NNN.png, and out/summary.png with one row per plug-in.
#
#   scripts/run.sh [--size WxH] [--frames N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=720x486
frames=3
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    *) echo "usage: scripts/run.sh [--size WxH] [--frames N]" >&2; exit 2 ;;
  esac
done
"$root/scripts/setup.sh"
"$root/scripts/build.sh" win32 >/dev/null
exec "$root/scripts/with-wine.sh" "$root/scripts/render-clip.sh" "$size" "$frames"
