#!/bin/bash
# Renders the test clip through every plug-in (called by run.sh inside the Wine environment).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=$1
frames=$2
bin=$root/build/win32/bin
twparams=$root/build/win32/native-tools/tools/twparams
out=$root/out
rm -rf "$out"
mkdir -p "$out"
rows=()
while read -r key file; do
  dir=$out/$file
  mkdir -p "$dir"
  args=()
  if [ -f "$root/scripts/showcase/$key.args" ]; then
    mapfile -t args < <(grep -v '^\s*$' "$root/scripts/showcase/$key.args")
  fi
  "$twparams" "$key" "$dir/params.bin" "${args[@]}"
  (cd "$bin" && wine StandinHost.exe render --plugin "$file.prm" --params "$(winepath -w "$dir/params.bin")" \
      --out "$(winepath -w "$dir")" --frames "$frames" --size "$size") </dev/null
  for bmp in "$dir"/*.bmp; do
    convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"
  done
  echo "$file: rendered $frames frames into $dir (record: ${args[*]:-defaults})"
  rows+=(-label "$file: source" "$dir/source_000.png" -label "$file: result" "$dir/result_000.png")
done < <("$twparams" --plugins)
if [ ${#rows[@]} -gt 0 ] && command -v montage >/dev/null; then
  montage -font DejaVu-Sans -pointsize 14 "${rows[@]}" -tile 2x -geometry 360x243+4+4 "$out/summary.png" 2>/dev/null || true
  echo "summary: $out/summary.png (source left, result right, one row per rendering plug-in)"
fi
