#!/usr/bin/env bash
# Frame rate of the viewer's core (flicbench) against ffmpeg's FLIC decoder on the same files.
# For each FILE: picks a pass count N that makes a flicbench run take at least MIN_SECONDS, then
# runs flicbench --passes N and ffmpeg -stream_loop N-1 alternately RUNS times and prints the
# median ratio of frames/s (ours / ffmpeg). Each side counts the frames it decodes: flicbench the
# frames the viewer shows, ffmpeg its frames per pass (ring frame included) times N. A second
# ratio leaves out ffmpeg's start-up (the median time of a run that decodes one frame).
# Usage: bench/compare.sh FILE...   (env: BUILD=<repository>/build, RUNS=5, MIN_SECONDS=0.3)
set -euo pipefail
build=${BUILD:-$(dirname "$0")/../build}
runs=${RUNS:-5}
min_seconds=${MIN_SECONDS:-0.3}
flicbench=$build/bin/flicbench
[ -x "$flicbench" ] || { echo "compare.sh: $flicbench not found; build first (scripts/build $build)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "compare.sh: ffmpeg not found" >&2; exit 1; }
[ $# -gt 0 ] || { echo "Usage: bench/compare.sh FILE..." >&2; exit 1; }

now() { date +%s.%N; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Wall seconds of one command.
timed() {
  local start end
  start=$(now)
  "$@" >/dev/null 2>&1 || true
  end=$(now)
  awk -v s="$start" -v e="$end" 'BEGIN {printf "%.6f\n", e - s}'
}
# Frames flicbench shows, its seconds and its frames/s (fields 1, 3 and 5 of its line); fails
# when flicbench does.
ours() {
  local line
  line=$("$flicbench" --passes "$1" "$2") || return 1
  awk '{print $1, $3, $5}' <<<"$line"
}

printf '%-34s %8s %6s %12s %12s %7s %9s\n' file frames N ours_fps ffmpeg_fps ratio ratio_net
for file in "$@"; do
  name=$(basename "$file")
  [ -r "$file" ] || { printf '%-34s cannot be read\n' "$name"; continue; }
  per_pass=$(ffmpeg -v quiet -i "$file" -f null - -progress pipe:1 | awk -F= '$1 == "frame" {f = $2} END {print f + 0}') ||
    per_pass=0
  if [ "$per_pass" -eq 0 ]; then
    printf '%-34s ffmpeg decodes no frame of this file; no comparison\n' "$name"
    continue
  fi
  passes=1
  while measured=$(ours "$passes" "$file"); do
    read -r _ seconds _ <<<"$measured"
    awk -v s="$seconds" -v m="$min_seconds" 'BEGIN {exit !(s >= m)}' && break
    passes=$((passes * 2))
  done
  if [ -z "${measured:-}" ]; then
    printf '%-34s flicbench cannot play this file; no comparison\n' "$name"
    continue
  fi
  startup=$(for _ in $(seq "$runs"); do timed ffmpeg -v quiet -i "$file" -frames:v 1 -f null -; done | median)
  ratios=() nets=() our_rates=() ff_rates=()
  for _ in $(seq "$runs"); do
    read -r frames _ fps <<<"$(ours "$passes" "$file")"
    t=$(timed ffmpeg -v quiet -stream_loop $((passes - 1)) -i "$file" -f null -)
    ff=$(awk -v n="$per_pass" -v p="$passes" -v t="$t" 'BEGIN {print n * p / t}')
    ffnet=$(awk -v n="$per_pass" -v p="$passes" -v t="$t" -v s="$startup" 'BEGIN {print (t > s) ? n * p / (t - s) : n * p / t}')
    our_rates+=("$fps") ff_rates+=("$ff")
    ratios+=("$(awk -v a="$fps" -v b="$ff" 'BEGIN {print a / b}')")
    nets+=("$(awk -v a="$fps" -v b="$ffnet" 'BEGIN {print a / b}')")
  done
  printf '%-34s %8s %6s %12.0f %12.0f %7.2f %9.2f\n' "$name" "$frames" "$passes" \
    "$(printf '%s\n' "${our_rates[@]}" | median)" "$(printf '%s\n' "${ff_rates[@]}" | median)" \
    "$(printf '%s\n' "${ratios[@]}" | median)" "$(printf '%s\n' "${nets[@]}" | median)"
done
