#!/usr/bin/env bash
# The formats' two comparisons with ffmpeg, side by side in one run, each command timed once:
# 1. flicmake from a 10-second 640x480 clip at 8 bits against ffmpeg's two-pass GIF of that clip:
#      flicmake clip.mp4 out.flc
#      ffmpeg -i clip.mp4 -vf "split[a][b];[a]palettegen[p];[b][p]paletteuse" out.gif
# 2. flicexport --gif of each bench animation against ffmpeg writing a GIF from the same FLIC, with
#    palettegen and without (ffmpeg then keeps the FLIC's palette of 8-bit files), and the sizes:
#      flicexport --gif ours.gif FILE
#      ffmpeg -i FILE -vf "split[a][b];[a]palettegen[p];[b][p]paletteuse" theirs.gif
#      ffmpeg -i FILE plain.gif
# Usage: bench/formats_vs_ffmpeg.sh [FILE...]   (env: BUILD=<repository>/build; default FILEs: the
#        bench animations in BUILD/bench)
set -euo pipefail
build=${BUILD:-$(dirname "$0")/../build}
for tool in flicmake flicexport; do
  [ -x "$build/bin/$tool" ] || { echo "formats_vs_ffmpeg.sh: $build/bin/$tool not found; build first" >&2; exit 1; }
done
command -v ffmpeg >/dev/null || { echo "formats_vs_ffmpeg.sh: ffmpeg not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=("$@")
[ ${#files[@]} -gt 0 ] || files=("$build"/bench/*.fl?)

now() { date +%s.%N; }
# Prints the seconds the command took.
timed() {
  local start
  start=$(now)
  "$@" >/dev/null 2>&1 || { echo "formats_vs_ffmpeg.sh: failed: $*" >&2; exit 1; }
  awk -v s="$start" -v e="$(now)" 'BEGIN {printf "%.3f", e - s}'
}
palettegen="split[a][b];[a]palettegen[p];[b][p]paletteuse"

ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=640x480:rate=25:duration=10 -pix_fmt yuv420p "$work/clip.mp4"
ours=$(timed "$build/bin/flicmake" "$work/clip.mp4" "$work/clip.flc")
theirs=$(timed ffmpeg -nostdin -v error -y -i "$work/clip.mp4" -vf "$palettegen" "$work/clip.gif")
printf '10 s 640x480 clip at 8 bits: flicmake %s s (%s bytes), ffmpeg palettegen GIF %s s (%s bytes)\n' \
  "$ours" "$(stat -c %s "$work/clip.flc")" "$theirs" "$(stat -c %s "$work/clip.gif")"

printf '%-22s %8s %10s %9s %12s %12s %12s\n' file ours_s palette_s plain_s ours_bytes palette_bytes plain_bytes
for f in "${files[@]}"; do
  ours=$(timed "$build/bin/flicexport" --force --gif "$work/ours.gif" "$f")
  theirs=$(timed ffmpeg -nostdin -v error -y -i "$f" -vf "$palettegen" "$work/theirs.gif")
  plain=$(timed ffmpeg -nostdin -v error -y -i "$f" "$work/plain.gif")
  printf '%-22s %8s %10s %9s %12s %12s %12s\n' "$(basename "$f")" "$ours" "$theirs" "$plain" \
    "$(stat -c %s "$work/ours.gif")" "$(stat -c %s "$work/theirs.gif")" "$(stat -c %s "$work/plain.gif")"
done
