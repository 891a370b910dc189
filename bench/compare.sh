#!/usr/bin/env bash
# Frames/s of the shipped Linux program against ffmpeg's FLIC decoder (decode only) and, for
# 8-bit files, Pillow's, on the same files; flicbench (the core on the headless machine) beside.
# For each FILE: anipak builds the program, which plays it `/L<N> /S0 /T` with
# SDL_VIDEODRIVER=dummy; N doubles until its timer reports at least MIN_SECONDS. Then RUNS rounds,
# each running every side once in turn, and medians of the frames/s and of the per-round ratios.
# Equal work: every side's frames are those after frame 0. The program decodes frame 0 once (in
# its time, under 1 % of it) and then N passes of records 1..frames (the ring frame included);
# ffmpeg decodes records 0..frames on every pass, so its time is that of the file less that of the
# file cut to its first frame (same passes: start-up and frame 0 cancel); Pillow times frames
# 1..frames-1 of each pass; flicbench counts what it shows.
# BEFORE=<another build>: its anipak's program too, in the same rounds (before/after in one run).
# Usage: bench/compare.sh FILE...   (env: BUILD=<repository>/build, BEFORE=, RUNS=5, MIN_SECONDS=0.5)
set -euo pipefail
here=$(dirname "$0")
build=${BUILD:-$here/../build}
before=${BEFORE:-}
runs=${RUNS:-5}
min_seconds=${MIN_SECONDS:-0.5}
python=/usr/bin/python3
parts="$python $here/flic_parts.py"
for tool in "$build/bin/anipak" "$build/bin/flicbench" ${before:+"$before/bin/anipak"}; do
  [ -x "$tool" ] || { echo "compare.sh: $tool not found; build first (scripts/build)" >&2; exit 1; }
done
command -v ffmpeg >/dev/null || { echo "compare.sh: ffmpeg not found" >&2; exit 1; }
[ $# -gt 0 ] || { echo "Usage: bench/compare.sh FILE..." >&2; exit 1; }
have_pillow=0
$python -c 'import PIL' 2>/dev/null && have_pillow=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {print (b > 0) ? a / b : 0}'; }
# Wall seconds of ffmpeg decoding FILE N times.
ffmpeg_seconds() {
  local start end
  start=$(now)
  ffmpeg -v quiet -stream_loop $(($1 - 1)) -i "$2" -f null - >/dev/null 2>&1 || true
  end=$(now)
  awk -v s="$start" -v e="$end" 'BEGIN {printf "%.6f\n", e - s}'
}
# The program's own playing time of N passes, in milliseconds (its /T report).
program_ms() {
  SDL_VIDEODRIVER=dummy "$1" "/L$2" /S0 /T </dev/null 2>/dev/null | sed -n 's/^timer=\([0-9]*\).*/\1/p' | tail -1
}
# Builds the program of FILE with ANIPAK into DIR; prints its path.
build_program() {
  mkdir -p "$3"
  "$1" "$2" "$3/" >/dev/null 2>&1 || return 1
  ls "$3"/* | head -1
}
flicbench_fps() { "$build/bin/flicbench" --passes "$1" "$2" | awk '{print $5}'; }

header='%-24s %6s %5s %9s %9s %6s %9s %6s %9s %6s'
columns=(file frames N ours_fps ffmpeg_fps ratio pillow_fps ratio bench_fps o/b)
[ -n "$before" ] && header+=' %9s %6s' && columns+=(before_fps a/b)
printf "$header\n" "${columns[@]}"
for file in "$@"; do
  name=$(basename "$file")
  [ -r "$file" ] || { printf '%-24s cannot be read\n' "$name"; continue; }
  read -r depth frames <<<"$($parts depth "$file")"
  ours=$(build_program "$build/bin/anipak" "$file" "$work/$name.ours") || {
    printf '%-24s anipak cannot build it\n' "$name"; continue; }
  old=
  [ -n "$before" ] && old=$(build_program "$before/bin/anipak" "$file" "$work/$name.before")
  $parts first "$file" "$work/$name.first"
  per_pass=$(ffmpeg -v quiet -i "$file" -f null - -progress pipe:1 | awk -F= '$1 == "frame" {f = $2} END {print f + 0}') ||
    per_pass=0
  if [ "$per_pass" -lt 2 ]; then
    printf '%-24s ffmpeg decodes no frame after the first; no comparison\n' "$name"
    continue
  fi
  passes=1
  while :; do
    ms=$(program_ms "$ours" "$passes")
    [ -n "$ms" ] || break
    awk -v m="$ms" -v s="$min_seconds" 'BEGIN {exit !(m >= 1000 * s)}' && break
    passes=$((passes * 2))
  done
  if [ -z "$ms" ]; then
    printf '%-24s the program reports no playing time; no comparison\n' "$name"
    continue
  fi
  shown=$((passes * frames))
  o=() f=() p=() b=() w=() r_f=() r_p=() r_b=() r_w=()
  for _ in $(seq "$runs"); do
    ms=$(program_ms "$ours" "$passes")
    fps=$(awk -v n="$shown" -v m="$ms" 'BEGIN {print n * 1000 / m}')
    whole=$(ffmpeg_seconds "$passes" "$file")
    first=$(ffmpeg_seconds "$passes" "$work/$name.first")
    ff=$(awk -v n="$((passes * (per_pass - 1)))" -v a="$whole" -v b="$first" 'BEGIN {print (a > b) ? n / (a - b) : 0}')
    o+=("$fps") f+=("$ff") r_f+=("$(ratio "$fps" "$ff")")
    if [ "$depth" -eq 8 ] && [ "$have_pillow" -eq 1 ]; then
      # Pillow fails on some files (no column then).
      if pil=$($parts pillow "$file" "$min_seconds" 2>/dev/null); then
        p+=("$pil") r_p+=("$(ratio "$fps" "$pil")")
      fi
    fi
    fb=$(flicbench_fps "$passes" "$file")
    b+=("$fb") r_b+=("$(ratio "$fps" "$fb")")
    if [ -n "$old" ]; then
      old_ms=$(program_ms "$old" "$passes")
      old_fps=$(awk -v n="$shown" -v m="$old_ms" 'BEGIN {print n * 1000 / m}')
      w+=("$old_fps") r_w+=("$(ratio "$fps" "$old_fps")")
    fi
  done
  med() { if [ $# -gt 0 ]; then printf '%s\n' "$@" | median; else echo -; fi; }
  line=$(printf '%-24s %6s %5s %9.0f %9.0f %6.2f' "$name" "$shown" "$passes" "$(med "${o[@]}")" "$(med "${f[@]}")" \
    "$(med "${r_f[@]}")")
  if [ ${#p[@]} -gt 0 ]; then
    line+=$(printf ' %9.0f %6.2f' "$(med "${p[@]}")" "$(med "${r_p[@]}")")
  else
    line+=$(printf ' %9s %6s' - -)
  fi
  line+=$(printf ' %9.0f %6.2f' "$(med "${b[@]}")" "$(med "${r_b[@]}")")
  [ -n "$old" ] && line+=$(printf ' %9.0f %6.2f' "$(med "${w[@]}")" "$(med "${r_w[@]}")")
  echo "$line"
done
