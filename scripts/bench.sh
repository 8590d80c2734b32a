#!/bin/bash
# The speed table: every engine configuration timed single-threaded on the native build and
# through its i686 plug-in in the stand-in host under Wine, each as the median milliseconds per
# frame and as a ratio to a plain copy of the same frame measured in the same process, beside the
# nearest ffmpeg filter on the same frames (raw BGRA in, -threads 1 -filter_threads 1, -f null
# out), whose figure is its time less ffmpeg's time for the same input through a null graph.
# Every size is measured on three sources, one table each: the generated test clip (bars, ramps,
# flat areas: few distinct colours), the same clip with noise on every channel of every pixel,
# and a real photograph from Debian's mate-backgrounds package (installed like ffmpeg), panned
# two pixels a frame.
# Not part of CI: timings on a shared machine are noise to a test.
#
#   scripts/bench.sh [--sizes 1920x1080,720x486] [--sources clip,noisy,photo] [--repeat N] [--runs N] [--cpu N]
#
# --repeat: renders per median (default 15 at 1920x1080, scaled up for smaller frames);
# --runs: rounds per row, each figure the best of its rounds (default 5);
# --cpu: the processor every timed program is held to (default the last one), so that ours and
# the peer run on the same core: on a shared machine cores differ in speed by a fifth and more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes=1920x1080,720x486
sources=clip,noisy,photo
photo=/usr/share/backgrounds/mate/nature/Garden.jpg
repeat=15
runs=5
lastCpu=$(( $(nproc) - 1 ))
cpu=$lastCpu
inside=0
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes=$2; shift 2 ;;
    --sources) sources=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --inside) inside=1; shift ;;
    *) echo "usage: scripts/bench.sh [--sizes WxH[,WxH...]] [--sources clip,noisy,photo] [--repeat N] [--runs N] [--cpu N]" >&2
       exit 2 ;;
  esac
done
if ! taskset -c "$cpu" true 2>/dev/null; then
  echo "bench: no processor $cpu to hold the timed programs to (--cpu takes one of 0-$lastCpu)" >&2
  exit 2
fi

bench=$root/build/bench
peer=$bench/bench/peer/peer_bench
twparams=$bench/tools/twparams
bin=$root/build/win32/bin
data=$bench/peer-data

if [ "$inside" = 0 ]; then
  "$root/scripts/setup.sh" ffmpeg mate-backgrounds
  echo "bench: building (native Release without sanitizers in build/bench, and the win32 build)"
  cmake -S "$root" -B "$bench" -G Ninja -DTW_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$bench" -j "$(nproc)" --target peer_bench twparams >/dev/null
  "$root/scripts/build.sh" win32 >/dev/null
  exec "$root/scripts/with-wine.sh" "$0" --inside "${args[@]}"
fi

# Inside the Wine environment from here on.
mkdir -p "$data"
# Every timed program runs held to one processor.
pinned() { taskset -c "$cpu" "$@"; }
declare -A files=()
while read -r key file; do
  files[$key]=$file
done < <("$twparams" --plugins)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
# One ffmpeg run over the raw clip with the graph ("" = null graph): its real time in seconds,
# or "fail".
ffmpeg_once() {
  local raw=$1 size=$2 graph=$3 t
  local filter=(-vf null)
  if [[ $graph == \[* ]]; then filter=(-filter_complex "$graph"); elif [ -n "$graph" ]; then filter=(-vf "$graph"); fi
  t=$(pinned ffmpeg -hide_banner -nostdin -benchmark -threads 1 -filter_threads 1 -filter_complex_threads 1 \
        -f rawvideo -pix_fmt bgra -s "$size" -i "$raw" "${filter[@]}" -f null - 2>&1 |
      sed -n 's/.*bench: .*rtime=\([0-9.]*\)s.*/\1/p' | tail -1)
  echo "${t:-fail}"
}
# The lesser of two times ("" is none yet; a failure stays one).
lesser() {
  if [ "$1" = fail ] || [ "$2" = fail ]; then echo fail
  elif [ -z "$1" ]; then echo "$2"
  else awk -v a="$1" -v b="$2" 'BEGIN { print (b < a) ? b : a }'; fi
}
# One timing of the current row in one build of ours: "ours-ms copy-ms ..." as the timing
# program prints it, or what stands in its place (not-built, native-only, failed).
ours_once() {
  if [ "$1" = native ]; then
    pinned "$peer" time "$name" "$record" "$size" "$n" "$sourceArg" || echo failed
  elif [ "$key" = - ]; then
    echo native-only
  elif [ -n "${files[$key]:-}" ]; then
    (cd "$bin" && pinned wine StandinHost.exe time --plugin "${files[$key]}.prm" --params "$(winepath -w "$record")" \
       --size "$size" --repeat "$n" --in "$inList" </dev/null | tr -d '\r') || echo failed
  else
    echo not-built
  fi
}
# Of two timings of ours the faster; one that is not a time (a failure, an xFilter error) is
# kept as the first it met, so that it shows.
better_out() {
  local a b xa xb
  [ -n "$1" ] || { echo "$2"; return; }
  read -r a _ _ xa <<<"${1%%$'\n'*}"
  read -r b _ _ xb <<<"${2%%$'\n'*}"
  if [[ $a =~ ^[0-9.]+$ && ${xa:-0} = 0 && $b =~ ^[0-9.]+$ && ${xb:-0} = 0 ]] &&
     awk -v a="$a" -v b="$b" 'BEGIN { exit !(b < a) }'; then
    echo "$2"
  else
    echo "$1"
  fi
}

IFS=, read -r -a sizeList <<<"$sizes"
IFS=, read -r -a sourceList <<<"$sources"
for size in "${sizeList[@]}"; do
for source in "${sourceList[@]}"; do
  w=${size%x*}; h=${size#*x}
  pixels=$((w * h))
  n=$(( repeat * 2073600 / pixels )); [ "$n" -ge "$repeat" ] || n=$repeat; [ "$n" -le 200 ] || n=200
  frames=$(( 20 * 2073600 / pixels )); [ "$frames" -ge 20 ] || frames=20; [ "$frames" -le 100 ] || frames=100
  # The source as peer_bench reads it, and frames 0-2 as BMP files for the stand-in host.
  case "$source" in
    clip) sourceArg=clip; about="the generated test clip (frame 1)" ;;
    noisy) sourceArg=noisy; about="the test clip with noise of -16..15 on every channel of every pixel" ;;
    photo)
      picture=$data/photo_source_$size.bgra  # not the frames file below
      ffmpeg -hide_banner -nostdin -loglevel error -y -i "$photo" \
        -vf "scale=$((w + 16)):$h:force_original_aspect_ratio=increase,crop=$((w + 16)):$h" \
        -pix_fmt bgra -f rawvideo "$picture"
      sourceArg=photo:$picture; about="photograph $(basename "$photo") (Debian package mate-backgrounds), panned" ;;
    *) echo "bench: unknown source $source" >&2; exit 2 ;;
  esac
  raw=$data/${source}_$size.bgra
  "$peer" raw "$raw" "$size" "$frames" "$sourceArg"
  bmps=$data/${source}_$size
  mkdir -p "$bmps"
  "$peer" bmp "$bmps" "$size" "$sourceArg"
  inList="$(winepath -w "$bmps/frame_0.bmp"),$(winepath -w "$bmps/frame_1.bmp"),$(winepath -w "$bmps/frame_2.bmp")"
  echo
  echo "$size on $about"
  echo "single-threaded on processor $cpu; ours: median ms per frame over $n renders (i686: inside xFilter less"
  echo "the stand-in host's own FetchFrameCallback and pixel world services); peer: ffmpeg, mean over $frames"
  echo "frames less its null graph; each the best of $runs rounds, in each round the peer's graph, its null"
  echo "graph and ours taken in turn"
  printf '%-20s %-6s %8s %8s %9s %11s %-28s %8s %9s\n' engine build "ours ms" "copy ms" ours/copy target peer "peer ms" ours/peer
  measured=0 passed=0
  while IFS=$'\t' read -r name key target peerName graph fields; do
    record=$data/$key-${name// /_}.bin
    haveRecord=0 noRecord="not built yet"
    # shellcheck disable=SC2086
    if [ "$key" = - ]; then
      record=- haveRecord=1  # no record, no plug-in: the native row alone
    elif "$twparams" "$key" "$record" $fields 2>"$data/twparams.err"; then
      haveRecord=1
    elif ! grep -q "no parameter record yet" "$data/twparams.err"; then
      noRecord="record: $(head -1 "$data/twparams.err")"
    fi
    # The peer (its graph and the null graph it is measured against) and both builds of ours take
    # turns, $runs rounds of each, and each keeps its best round: a spell of load on the machine
    # falls on all of them alike, not on one of them.
    peerT="" null="" outNative="" outI686=""
    for ((r = 0; r < runs; ++r)); do
      peerT=$(lesser "$peerT" "$(ffmpeg_once "$raw" "$size" "$graph")")
      null=$(lesser "$null" "$(ffmpeg_once "$raw" "$size" "")")
      if [ "$haveRecord" = 1 ]; then
        outNative=$(better_out "$outNative" "$(ours_once native)")
        outI686=$(better_out "$outI686" "$(ours_once i686)")
      fi
    done
    if [ "$peerT" = fail ] || [ "$null" = fail ]; then
      peerMs=fail
    else
      peerMs=$(awk -v t="$peerT" -v z="$null" -v f="$frames" 'BEGIN { printf "%.3f", (t - z) * 1000 / f }')
    fi
    for build in native i686; do
      result=$noRecord
      if [ "$haveRecord" = 1 ]; then
        result="not built yet"
        if [ "$build" = native ]; then out=$outNative; else out=$outI686; fi
        read -r oursMs copyMs _ xResult <<<"${out%%$'\n'*}"
        if [ "$out" = not-built ]; then
          :
        elif [ "$out" = native-only ]; then
          result="native only (no plug-in of its own)"
        elif [ -n "${xResult:-}" ] && [ "$xResult" != 0 ]; then
          result="xFilter returned $xResult"
        elif [[ $oursMs =~ ^[0-9.]+$ && $copyMs =~ ^[0-9.]+$ ]]; then
          result=""
        else
          result="failed"
        fi
      fi
      label=$name; [ "$build" = native ] || label=""
      if [ -n "$result" ]; then
        if [ "$build" = native ]; then
          printf '%-20s %-6s %-39s %-28s %8s\n' "$label" "$build" "$result" "$peerName" "$peerMs"
        else
          printf '%-20s %-6s %s\n' "$label" "$build" "$result"
        fi
        continue
      fi
      oc=$(ratio "$oursMs" "$copyMs")
      verdict=$(awk -v r="$oc" -v t="$target" 'BEGIN { print (r <= t) ? "ok" : "OVER" }')
      if [ "$peerMs" = fail ]; then op=-; else op=$(ratio "$oursMs" "$peerMs"); fi
      ahead=$(awk -v r="$op" 'BEGIN { print (r != "-" && r < 1) ? "ahead" : "BEHIND" }')
      printf '%-20s %-6s %8.2f %8.2f %8sx %5sx %-4s %-28s %8s %9s %s\n' "$label" "$build" "$oursMs" "$copyMs" "$oc" \
        "$target" "$verdict" "$peerName" "$peerMs" "$op" "$ahead"
      measured=$((measured + 1))
      if [ "$verdict" = ok ] && [ "$ahead" = ahead ]; then passed=$((passed + 1)); fi
    done
  done < <("$peer" rows)
  echo "$size, $source: $passed of $measured measured rows at or under their target and ahead of their peer"
done
done

# The video adjustment dialog: one stale repaint of the docked monitor (preview render with
# statistics and masks, the drawn picture, overlays, scopes) in the i686 plug-in, against the
# engine's own preview render of the same frame; target 1.3x.
echo
echo "video adjustment dialog, median ms over the repeats: monitor repaint after a slider change (the"
echo "dialog's own time, less the stand-in host's pixel world services and DrawPixMap, shown as host ms)"
printf '%-10s %10s %10s %8s %6s %-4s %s\n' size "repaint ms" "preview ms" ratio target "" "host ms"
for size in "${sizeList[@]}"; do
  w=${size%x*}; h=${size#*x}
  n=$(( repeat * 2073600 / (w * h) )); [ "$n" -ge "$repeat" ] || n=$repeat; [ "$n" -le 60 ] || n=60
  if [ -f "$bin/adjust_dialog_bench.exe" ]; then
    read -r _ _ repaintMs previewMs ratioDialog hostMs < <(cd "$bin" && pinned wine adjust_dialog_bench.exe "$w" "$h" "$n" </dev/null |
      tr -d '\r' || echo "- - failed failed - -")
    verdict=$(awk -v r="${ratioDialog:-9}" 'BEGIN { print (r <= 1.3) ? "ok" : "OVER" }')
    printf '%-10s %10s %10s %7sx %6s %-4s %s\n' "$size" "$repaintMs" "$previewMs" "$ratioDialog" 1.3x "$verdict" "$hostMs"
  else
    printf '%-10s %s\n' "$size" "not built yet"
  fi
done

# The analysis mode (the dialog's preview: statistics, zebra and out-of-gamut masks of both
# frames) against the plain render, the engine alone in the i686 process, busy settings, on the
# photograph; target 2x.
echo
echo "video adjustment analysis mode in the i686 plug-in's engine, busy settings, on the photograph:"
echo "preview against plain render, the best median of three interleaved runs of each"
printf '%-10s %10s %10s %8s %6s\n' size "preview ms" "plain ms" ratio target
for size in "${sizeList[@]}"; do
  w=${size%x*}; h=${size#*x}
  n=$(( repeat * 2073600 / (w * h) )); [ "$n" -ge "$repeat" ] || n=$repeat; [ "$n" -le 60 ] || n=60
  frame=$data/photo_$size/frame_1.bmp
  if [ -f "$bin/adjust_dialog_bench.exe" ] && [ -f "$frame" ]; then
    read -r previewMs plainMs ratioAnalysis < <(cd "$bin" && pinned wine adjust_dialog_bench.exe analysis "$(winepath -w "$frame")" "$n" \
      </dev/null | tr -d '\r' || echo "failed failed 9")
    verdict=$(awk -v r="${ratioAnalysis:-9}" 'BEGIN { print (r <= 2) ? "ok" : "OVER" }')
    printf '%-10s %10s %10s %7sx %6s %s\n' "$size" "$previewMs" "$plainMs" "$ratioAnalysis" 2x "$verdict"
  else
    printf '%-10s %s\n' "$size" "not measured (no photograph frames: run with --sources photo)"
  fi
done
