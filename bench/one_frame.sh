#!/usr/bin/env bash
# Start-to-end time of a one-frame program (exec to exit, SDL_VIDEODRIVER=dummy, `/L1 /S0`) of
# two builds, alternately: the program each build's anipak writes from FILE, RUNS runs each
# (default 300); prints the fastest and the median of each, in milliseconds.
# Usage: bench/one_frame.sh BEFORE_BUILD AFTER_BUILD FILE
set -euo pipefail
[ $# -eq 3 ] || { echo "Usage: bench/one_frame.sh BEFORE_BUILD AFTER_BUILD FILE" >&2; exit 1; }
runs=${RUNS:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
programs=()
for side in 1 2; do
  mkdir -p "$work/$side"
  "${!side}/bin/anipak" "$3" "$work/$side/" >/dev/null
  programs+=("$(ls "$work/$side"/* | head -1)")
done
for ((i = 0; i < runs; ++i)); do
  for side in 0 1; do
    start=$(date +%s%N)
    SDL_VIDEODRIVER=dummy "${programs[side]}" /L1 /S0 </dev/null >/dev/null 2>&1 || true
    echo "$side $((($(date +%s%N) - start) / 1000))" >>"$work/times"
  done
done
for side in 0 1; do
  awk -v s="$side" '$1 == s {print $2 / 1000}' "$work/times" | sort -g |
    awk -v name="$([ "$side" = 0 ] && echo before || echo after)" \
      '{v[NR] = $1} END {printf "%-6s fastest %.2f ms  median %.2f ms\n", name, v[1], v[int((NR + 1) / 2)]}'
done
