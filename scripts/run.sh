#!/bin/bash
# The main job: builds the nine plug-ins and renders the stand-in host's test clip through each of
# them under Wine, with a non-default record per filter (scripts/showcase/<key>.args). Writes
# out/<plug-in>/source_NNN.png and result_NNN.png, for each plug-in with a dialog script
# (scripts/showcase/<key>.dialog) the screenshot of its settings dialog as dialog.png, and
# out/summary.png with one row per plug-in.
#
#   scripts/run.sh [--size WxH] [--frames N] [--input FILE]
#   scripts/run.sh --settings KEY|FILE [--script FILE] [--size WxH] [--frames N] [--input FILE]
#
# --input: the first N frames of a video or pictures that ffmpeg reads, at the clip's size, in
# place of the generated test clip. --settings opens that plug-in's settings dialog on the clip
# (by hand on your display when DISPLAY is set and no --script is given, otherwise under Xvfb
# driven by the script, by default scripts/showcase/<key>.dialog) and, after OK, renders the clip
# with the record the dialog stored into out/<plug-in>/ (starting from the record there, if any).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  echo "usage: scripts/run.sh [--size WxH] [--frames N] [--input FILE] [--settings KEY|FILE [--script FILE]]" >&2
  exit 2
}
size=720x486
frames=3
inner=()
settings=0 script=""
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --size) size=$2 ;;
    --frames) frames=$2 ;;
    --input) [ -e "$2" ] || { echo "run: no file $2" >&2; exit 2; }
             inner+=(--input "$(realpath "$2")") ;;
    --settings) settings=1; inner+=(--settings "$2") ;;
    --script) [ -f "$2" ] || { echo "run: no file $2" >&2; exit 2; }
              script=$(realpath "$2"); inner+=(--script "$script") ;;
    *) usage ;;
  esac
  shift 2
done
[[ $size =~ ^[0-9]+x[0-9]+$ && $frames =~ ^[0-9]+$ ]] || usage
[ -z "$script" ] || [ "$settings" = 1 ] || usage
extra=()
[[ " ${inner[*]} " == *" --input "* ]] && extra+=(ffmpeg)
"$root/scripts/setup.sh" "${extra[@]}"
"$root/scripts/build.sh" win32 >/dev/null
if [ "$settings" = 1 ] && [ -z "$script" ] && [ -n "${DISPLAY:-}" ]; then
  # By hand: the dialog opens on the user's display instead of Xvfb.
  export TW_USE_DISPLAY=1
  inner+=(--by-hand)
fi
exec "$root/scripts/with-wine.sh" "$root/scripts/render-clip.sh" --size "$size" --frames "$frames" "${inner[@]}"
