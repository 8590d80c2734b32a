#!/bin/bash
# Inside the Wine environment (called by run.sh): renders the clip through every plug-in, and
# opens the settings dialog of each plug-in that has a dialog script (scripts/showcase/<key>.dialog)
# for out/<plug-in>/dialog.png; or, with --settings, opens one plug-in's dialog and renders the
# clip with the record its OK stored.
#
#   render-clip.sh --size WxH --frames N [--input FILE] [--settings KEY|FILE [--script FILE | --by-hand]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/win32/bin
twparams=$root/build/win32/native-tools/tools/twparams
out=$root/out
size=720x486 frames=3 input="" settings="" script="" byHand=0
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --input) input=$2; shift 2 ;;
    --settings) settings=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --by-hand) byHand=1; shift ;;
    *) echo "render-clip.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

# The clip: the generated test clip, or the first frames of the input at the clip's size as BMP
# files in a temporary folder.
clip=(--frames "$frames" --size "$size")
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
if [ -n "$input" ]; then
  ffmpeg -nostdin -loglevel error -i "$input" -frames:v "$frames" -vf "scale=${size%x*}:${size#*x}" \
    -pix_fmt bgr24 "$temp/frame_%03d.bmp"
  list=""
  for bmp in "$temp"/frame_*.bmp; do
    [ -f "$bmp" ] || { echo "render-clip: ffmpeg read no frame from $input" >&2; exit 1; }
    list+="${list:+,}$(winepath -w "$bmp")"
  done
  clip+=(--in "$list")
  echo "clip: $(echo "$list" | tr ',' '\n' | wc -l) frames of $input at $size"
fi

host() { (cd "$bin" && wine StandinHost.exe "$@") </dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }

to_png() {
  for bmp in "$@"; do
    if [ -f "$bmp" ]; then convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"; fi
  done
}

# render FILE DIR: the clip through the plug-in with DIR/params.bin into DIR as PNG frames.
render() {
  host render --plugin "$1.prm" --params "$(winepath -w "$2/params.bin")" --out "$(winepath -w "$2")" "${clip[@]}"
  to_png "$2"/*.bmp
}

# dialog FILE DIR PARAMS [SCRIPT]: the plug-in's settings dialog on the clip with the record in
# PARAMS, driven by SCRIPT (by hand without one); its screenshot becomes DIR/dialog.png. Sets rc:
# 0 OK, 3 Cancel, 6 no dialog, anything else a failure.
dialog() {
  local args=(settings --plugin "$1.prm" --params "$(winepath -w "$3")" "${clip[@]}")
  if [ -n "${4:-}" ]; then
    args+=(--script "$(winepath -w "$4")" --screenshot "$(winepath -w "$2/dialog.bmp")")
  fi
  rc=0
  if [ -z "${4:-}" ]; then
    host "${args[@]}" || rc=$?
  else
    # Scripted: the host's notes only, and all of its output when it failed.
    host "${args[@]}" >"$temp/dialog.log" 2>&1 || rc=$?
    case "$rc" in
      0|3) sed -n "s/^note: /$1: dialog: /p" "$temp/dialog.log" ;;
      6) ;;
      *) sed "s/^/$1: /" "$temp/dialog.log" >&2 ;;
    esac
  fi
  # Further screenshots a script names (screenshot dialog_NAME.bmp) are written beside the host.
  for extra in "$bin"/dialog_*.bmp; do
    if [ -f "$extra" ]; then mv "$extra" "$2/" && to_png "$2/$(basename "$extra")"; fi
  done
  to_png "$2/dialog.bmp"
}

if [ -n "$settings" ]; then
  file="" key=""
  while read -r k f _; do
    if [ "$k" = "$settings" ] || [ "$f" = "$settings" ] || [ "$f.prm" = "$settings" ]; then key=$k file=$f; fi
  done < <("$twparams" --plugins)
  [ -n "$file" ] || { echo "run: no plug-in \"$settings\" (a key such as adjust, or a file such as Fl-TWAdjust)" >&2; exit 2; }
  dir=$out/$file
  mkdir -p "$dir"
  if [ "$byHand" = 1 ]; then
    echo "$file: opening the settings dialog on your display; OK keeps the record"
    script=""
  elif [ -z "$script" ]; then
    script=$root/scripts/showcase/$key.dialog
    if [ ! -f "$script" ]; then
      script=$temp/default.dialog
      printf 'wait 500\nscreenshot\nok\n' > "$script"
    fi
    echo "$file: no DISPLAY, so the dialog runs under Xvfb, driven by ${script#"$root"/}"
  fi
  [ -f "$dir/params.bin" ] && echo "$file: starting from the record in ${dir#"$root"/}/params.bin"
  dialog "$file" "$dir" "$dir/params.bin" "$script"
  case "$rc" in
    0) render "$file" "$dir"
       echo "$file: rendered the clip with the record OK stored into $dir" ;;
    3) echo "$file: Cancel, the record stays as it was; nothing rendered" ;;
    6) echo "$file: selector 1 returned without a settings dialog (none yet); nothing rendered" ;;
    *) echo "$file: the settings run failed (exit $rc)" >&2; exit 1 ;;
  esac
  exit 0
fi

rm -rf "$out"
mkdir -p "$out/plugins"
# The nine plug-ins as a user installs them: nothing else is needed beside them (the PREMINFO.DLL
# of the build folder is the stand-in host's own and stays there).
cp "$bin"/Fl-TW*.prm "$out/plugins/"
rows=() dialogs=0 failed=0
while read -r key file; do
  dir=$out/$file
  mkdir -p "$dir"
  args=()
  if [ -f "$root/scripts/showcase/$key.args" ]; then
    mapfile -t args < <(grep -v '^\s*$' "$root/scripts/showcase/$key.args")
  fi
  "$twparams" "$key" "$dir/params.bin" "${args[@]}"
  render "$file" "$dir"
  echo "$file: rendered into $dir (record: ${args[*]:-defaults})"
  rows+=(-label "$file: source" "$dir/source_000.png" -label "$file: result" "$dir/result_000.png")
  shot=(null:)
  showcase=$root/scripts/showcase/$key.dialog
  if [ -f "$showcase" ]; then
    # The dialog works on a copy, so that the rendered frames stay those of the showcase record.
    cp "$dir/params.bin" "$dir/dialog-params.bin"
    dialog "$file" "$dir" "$dir/dialog-params.bin" "$showcase"
    case "$rc" in
      0|3) if [ -f "$dir/dialog.png" ]; then
             echo "$file: settings dialog shown, scripts/showcase/$key.dialog run, $dir/dialog.png"
             for extra in "$dir"/dialog_*.png; do [ -f "$extra" ] && echo "$file: also $extra"; done
             shot=(-label "$file: settings" "$dir/dialog.png")
             dialogs=$((dialogs + 1))
           fi ;;
      6) echo "$file: no settings dialog yet (selector 1 returned without one): skipped" ;;
      *) echo "$file: the settings dialog script failed (exit $rc)" >&2; failed=1 ;;
    esac
    rm -f "$dir/dialog-params.bin"
  fi
  rows+=("${shot[@]}")
  # The README's picture of the plug-in (docs/pictures/<key>.png): source, result and settings
  # dialog side by side, from the generated test clip.
  if [ -z "$input" ] && command -v montage >/dev/null; then
    mkdir -p "$root/docs/pictures"
    pic=(-label source "$dir/source_000.png" -label result "$dir/result_000.png")
    [ -f "$dir/dialog.png" ] && pic+=(-label "settings dialog" "$dir/dialog.png")
    montage -font DejaVu-Sans -pointsize 12 "${pic[@]}" -tile "$(( ${#pic[@]} / 3 ))x" -geometry 240x170+3+3 \
      "$root/docs/pictures/$key.png" 2>/dev/null || true
  fi
done < <("$twparams" --plugins)
if [ ${#rows[@]} -gt 0 ] && command -v montage >/dev/null; then
  if [ "$dialogs" -gt 0 ]; then
    tile=3x what="source, result and settings dialog"
  else
    # No dialog yet: two columns, without the empty third tiles.
    tile=2x what="source left, result right"
    filtered=()
    for a in "${rows[@]}"; do [ "$a" = null: ] || filtered+=("$a"); done
    rows=("${filtered[@]}")
  fi
  montage -font DejaVu-Sans -pointsize 14 "${rows[@]}" -tile "$tile" -geometry 360x243+4+4 "$out/summary.png" 2>/dev/null || true
  echo "summary: $out/summary.png ($what, one row per rendering plug-in)"
fi
exit "$failed"
