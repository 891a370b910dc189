#!/usr/bin/env bash
# Frame rates of two builds of flicbench (say, before and after a change) on the same files, run
# alternately so that both see the same load: RUNS runs each (default 5), medians, and the
# ratio after / before.
# Usage: bench/before_after.sh BEFORE AFTER FILE:PASSES...   (BEFORE, AFTER: flicbench programs)
set -euo pipefail
[ $# -ge 3 ] || { echo "Usage: bench/before_after.sh BEFORE AFTER FILE:PASSES..." >&2; exit 1; }
before=$1 after=$2
shift 2
runs=${RUNS:-5}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Frames/s, field 5 of flicbench's line.
fps() { "$1" --passes "$2" "$3" | awk '{print $5}'; }
for item in "$@"; do
  file=${item%:*} passes=${item##*:}
  b=() a=()
  for ((i = 0; i < runs; ++i)); do
    b+=("$(fps "$before" "$passes" "$file")")
    a+=("$(fps "$after" "$passes" "$file")")
  done
  mb=$(printf '%s\n' "${b[@]}" | median)
  ma=$(printf '%s\n' "${a[@]}" | median)
  printf '%-22s before %9.0f after %9.0f  x%.2f\n' "$(basename "$file")" "$mb" "$ma" \
    "$(awk -v a="$ma" -v b="$mb" 'BEGIN {print a / b}')"
done
