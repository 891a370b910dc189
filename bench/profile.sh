#!/usr/bin/env bash
# Instruction counts of the viewer's core per kind of animation (valgrind's callgrind on
# flicbench): counts do not move with the machine's load, so they make a before/after on a shared
# machine. For each FILE: the frames played in PASSES passes, the instructions per frame of the
# frame loop (everything from the frame header read to the frame end), and the functions that
# spend most of them (their own instructions, share of the whole run).
# Usage: bench/profile.sh FILE...   (env: BUILD=<repository>/build, PASSES=2, TOP=3)
set -euo pipefail
build=${BUILD:-$(dirname "$0")/../build}
passes=${PASSES:-2}
top=${TOP:-3}
flicbench=$build/bin/flicbench
[ -x "$flicbench" ] || { echo "profile.sh: $flicbench not found; build first (scripts/build $build)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "profile.sh: valgrind not found" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for file in "$@"; do
  frames=$(valgrind --tool=callgrind --callgrind-out-file="$out" "$flicbench" --passes "$passes" "$file" 2>/dev/null |
    awk '{print $1}')
  loop=$(callgrind_annotate --inclusive=yes "$out" 2>/dev/null | awk '/RunFrameLoop\(ViewerContext&\)/ && !done {gsub(",", "", $1); print $1; done = 1}')
  printf '%s: %s frames, %s instructions per frame in the frame loop\n' "$(basename "$file")" "$frames" \
    "$(awk -v l="$loop" -v f="$frames" 'BEGIN {printf "%.0f", l / f}')"
  callgrind_annotate "$out" 2>/dev/null | grep -v -e LoadAnimation -e 'PROGRAM TOTALS' |
    awk -v top="$top" '/^ *[0-9,]+ \(/ && n < top {sub(/\[.*$/, ""); print "  " $0; n++}'
done
