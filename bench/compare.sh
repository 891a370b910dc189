#!/usr/bin/env bash
# Decode-only frame rate of the viewer's core (flicbench) against ffmpeg's FLIC decoder on the
# same files, each read against the memory floor.
# For each FILE: picks a pass count N that makes both a flicbench run and an ffmpeg run take at
# least MIN_SECONDS, then runs flicbench --passes N and ffmpeg -stream_loop N-1 alternately RUNS
# times and prints medians. Each side counts the frames it decodes: flicbench the frames the
# viewer shows, ffmpeg its frames per pass (ring frame included) times N. ffmpeg's start-up (the
# median time of a run that decodes one frame) is left out of its time, so both figures are
# decoding alone. The floor is the frame rate at which a frame's bytes (its frame record, read,
# and the screen bytes it changes, written; see bench/memory_floor.cpp) move at the measured
# bandwidth of a cached memcpy; ours_xf and ffmpeg_xf are how many times slower than the floor
# each side is.
# Usage: bench/compare.sh FILE...   (env: BUILD=<repository>/build, RUNS=3, MIN_SECONDS=0.5)
set -euo pipefail
build=${BUILD:-$(dirname "$0")/../build}
runs=${RUNS:-3}
min_seconds=${MIN_SECONDS:-0.5}
flicbench=$build/bin/flicbench
floor=$build/bin/memory_floor
for tool in "$flicbench" "$floor"; do
  [ -x "$tool" ] || { echo "compare.sh: $tool not found; build first (scripts/build $build)" >&2; exit 1; }
done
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
ffmpeg_run() { timed ffmpeg -v quiet -stream_loop $(($1 - 1)) -i "$2" -f null -; }
at_least() { awk -v s="$1" -v m="$min_seconds" 'BEGIN {exit !(s >= m)}'; }

bandwidth=$("$floor" --memcpy)
printf 'memcpy bandwidth (1 MiB, cached): %.1f GB/s\n' "$(awk -v b="$bandwidth" 'BEGIN {print b / 1e9}')"
printf '%-22s %7s %6s %10s %10s %7s %10s %7s %9s\n' file frames N ours_fps ffmpeg_fps ratio floor_fps ours_xf ffmpeg_xf
for file in "$@"; do
  name=$(basename "$file")
  [ -r "$file" ] || { printf '%-22s cannot be read\n' "$name"; continue; }
  per_pass=$(ffmpeg -v quiet -i "$file" -f null - -progress pipe:1 | awk -F= '$1 == "frame" {f = $2} END {print f + 0}') ||
    per_pass=0
  if [ "$per_pass" -eq 0 ]; then
    printf '%-22s ffmpeg decodes no frame of this file; no comparison\n' "$name"
    continue
  fi
  passes=1 measured=
  while measured=$(ours "$passes" "$file"); do
    read -r _ seconds _ <<<"$measured"
    at_least "$seconds" && at_least "$(ffmpeg_run "$passes" "$file")" && break
    passes=$((passes * 2))
  done
  if [ -z "$measured" ]; then
    printf '%-22s flicbench cannot play this file; no comparison\n' "$name"
    continue
  fi
  # Bytes read and changed per frame; without them no floor is given.
  floor_fps=$("$floor" "$file" 2>/dev/null | awk -v b="$bandwidth" '{print b / ($2 + $3)}') || floor_fps=
  startup=$(for _ in $(seq "$runs"); do timed ffmpeg -v quiet -i "$file" -frames:v 1 -f null -; done | median)
  ratios=() our_rates=() ff_rates=()
  for _ in $(seq "$runs"); do
    read -r frames _ fps <<<"$(ours "$passes" "$file")"
    t=$(ffmpeg_run "$passes" "$file")
    ff=$(awk -v n="$per_pass" -v p="$passes" -v t="$t" -v s="$startup" 'BEGIN {print (t > s) ? n * p / (t - s) : n * p / t}')
    our_rates+=("$fps") ff_rates+=("$ff")
    ratios+=("$(awk -v a="$fps" -v b="$ff" 'BEGIN {print a / b}')")
  done
  ours_fps=$(printf '%s\n' "${our_rates[@]}" | median)
  ff_fps=$(printf '%s\n' "${ff_rates[@]}" | median)
  if [ -n "$floor_fps" ]; then
    floor_cols=$(awk -v f="$floor_fps" -v o="$ours_fps" -v g="$ff_fps" 'BEGIN {printf "%10.0f %7.1f %9.1f", f, f / o, f / g}')
  else
    floor_cols=$(printf '%10s %7s %9s' - - -)
  fi
  printf '%-22s %7s %6s %10.0f %10.0f %7.2f %s\n' "$name" "$frames" "$passes" "$ours_fps" "$ff_fps" \
    "$(printf '%s\n' "${ratios[@]}" | median)" "$floor_cols"
done
