#!/usr/bin/env bash
# Instructions and simulated branch mispredictions per packet of the shipped Linux program, per
# kind of animation (valgrind's cachegrind with --branch-sim=yes; counts do not move with the
# machine's load). For each FILE: the program is the Linux viewer with its symbols (bin/anivu, the
# shipped stub before stripping), the FLIC and the trailer, as anipak lays them out; it plays `/L1 /S0` and
# `/L3 /S0` (SDL_VIDEODRIVER=dummy); the difference of the two runs is two passes of records
# 1..frames, so start-up and frame 0 cancel. Prints per packet and per frame of those passes, and
# the functions that spend most of the instructions of the longer run.
# Usage: bench/per_packet.sh FILE...   (env: BUILD=<repository>/build, TOP=3)
set -euo pipefail
here=$(dirname "$0")
build=${BUILD:-$here/../build}
top=${TOP:-3}
parts="/usr/bin/python3 $here/flic_parts.py"
viewer=$build/bin/anivu
[ -x "$viewer" ] || { echo "per_packet.sh: $viewer not found; build first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "per_packet.sh: valgrind not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Ir, and the mispredicted conditional and indirect branches, of one run.
counts() {
  SDL_VIDEODRIVER=dummy valgrind --tool=cachegrind --branch-sim=yes --cache-sim=no \
    --cachegrind-out-file="$work/$2.out" "$1" "/L$2" /S0 </dev/null >/dev/null 2>&1
  awk '/^summary:/ {print $2, $4 + $6}' "$work/$2.out"
}
printf '%-24s %9s %-10s %8s %8s %12s %10s\n' file packets kinds Ir/pkt miss/pkt Ir/frame miss/frame
for file in "$@"; do
  name=$(basename "$file")
  read -r packets kinds <<<"$($parts packets "$file")"
  read -r _ frames <<<"$($parts depth "$file")"
  program=$work/program
  cat "$viewer" "$file" >"$program"
  /usr/bin/python3 -c 'import struct, sys; sys.stdout.buffer.write(struct.pack("<I", int(sys.argv[1])))' \
    "$(stat -c %s "$viewer")" >>"$program"
  chmod +x "$program"
  read -r ir1 miss1 <<<"$(counts "$program" 1)"
  read -r ir3 miss3 <<<"$(counts "$program" 3)"
  awk -v n="$name" -v p="$packets" -v k="${kinds:--}" -v f="$frames" -v i="$((ir3 - ir1))" -v m="$((miss3 - miss1))" \
    'BEGIN {printf "%-24s %9d %-10s %8.1f %8.2f %12.0f %10.0f\n", n, p, k, (p ? i / 2 / p : 0), (p ? m / 2 / p : 0), i / 2 / f, m / 2 / f}'
  cg_annotate "$work/3.out" 2>/dev/null | grep -v 'PROGRAM TOTALS' |
    awk -v top="$top" '/^ *[0-9,]+ \(/ && n < top {n++; print}' |
    sed -E 's/^ *([0-9,]+) \([^)]*\)( +[0-9,]+( \([^)]*\))?)* +[^:]*:/    \1  /'
done
