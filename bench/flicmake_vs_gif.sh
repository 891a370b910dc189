#!/usr/bin/env bash
# Encode time of flicmake against ffmpeg writing an animated GIF with one global palette from the
# same PNG frames, side by side in one run: each of RUNS rounds runs both, and the medians are
# printed with the output sizes.
#   flicmake DIR/frame%05d.png out.flc
#   ffmpeg -i DIR/frame%05d.png -vf "split[a][b];[a]palettegen[p];[b][p]paletteuse" out.gif
# Without DIR, ffmpeg's testsrc2 pattern (many colours, so flicmake quantizes) is written as
# FRAMES frames of SIZE first.
# Usage: bench/flicmake_vs_gif.sh [DIR]   (env: BUILD=<repository>/build, RUNS=5, FRAMES=200,
#        SIZE=640x480, FLICMAKE_OPTIONS=)
set -euo pipefail
build=${BUILD:-$(dirname "$0")/../build}
runs=${RUNS:-5}
flicmake=$build/bin/flicmake
[ -x "$flicmake" ] || { echo "flicmake_vs_gif.sh: $flicmake not found; build first" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "flicmake_vs_gif.sh: ffmpeg not found" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dir=${1:-}
if [ -z "$dir" ]; then
  dir=$work/frames
  mkdir -p "$dir"
  ffmpeg -nostdin -v error -f lavfi -i "testsrc2=size=${SIZE:-640x480}:rate=25" -frames:v "${FRAMES:-200}" \
    "$dir/frame%05d.png"
fi
pattern=$dir/frame%05d.png
[ -e "$(printf "$pattern" 0)" ] || [ -e "$(printf "$pattern" 1)" ] ||
  { echo "flicmake_vs_gif.sh: no $pattern" >&2; exit 1; }

now() { date +%s.%N; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
timed() {
  local start end
  start=$(now)
  "$@" >/dev/null 2>&1 || { echo "flicmake_vs_gif.sh: failed: $*" >&2; exit 1; }
  end=$(now)
  awk -v s="$start" -v e="$end" 'BEGIN {printf "%.4f\n", e - s}'
}

ours=() theirs=()
for _ in $(seq "$runs"); do
  # shellcheck disable=SC2086
  ours+=("$(timed "$flicmake" ${FLICMAKE_OPTIONS:-} "$pattern" "$work/out.flc")")
  theirs+=("$(timed ffmpeg -nostdin -v error -y -i "$pattern" \
    -vf "split[a][b];[a]palettegen[p];[b][p]paletteuse" "$work/out.gif")")
done
frames=$(ls "$dir" | grep -c '^frame[0-9]*\.png$')
ours_s=$(printf '%s\n' "${ours[@]}" | median)
theirs_s=$(printf '%s\n' "${theirs[@]}" | median)
printf 'frames: %s in %s\n' "$frames" "$dir"
printf 'flicmake %s: %.3f s (median of %s), %s bytes\n' "${FLICMAKE_OPTIONS:-}" "$ours_s" "$runs" "$(stat -c %s "$work/out.flc")"
printf 'ffmpeg GIF:    %.3f s (median of %s), %s bytes\n' "$theirs_s" "$runs" "$(stat -c %s "$work/out.gif")"
awk -v a="$ours_s" -v b="$theirs_s" 'BEGIN {printf "flicmake takes %.2f of ffmpeg'"'"'s time (%.1fx faster)\n", a / b, b / a}'
