#!/usr/bin/env bash
# anipak against cp on one large file, alternately, the file in the page cache for both: prints
# the median wall time of each and their ratio. The FLIC is a 100 MB file of random bytes behind
# a FLIC header (anipak copies a FLIC without looking inside), made in TMPDIR unless given.
# Usage: bench/builder_vs_cp.sh [FILE]   (env: BUILD=<repository>/build, RUNS=11, TMPDIR=/tmp)
set -euo pipefail
build=${BUILD:-$(dirname "$0")/../build}
runs=${RUNS:-11}
anipak=$build/bin/anipak
[ -x "$anipak" ] || { echo "builder_vs_cp.sh: $anipak not found; build first (scripts/build $build)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/builder_vs_cp.XXXXXX")
trap 'rm -rf "$work"' EXIT
flic=${1:-}
if [ -z "$flic" ]; then
  flic=$work/large.flc
  head -c 100000000 /dev/urandom >"$flic"
fi
cat "$flic" >/dev/null  # into the page cache

ns() { date +%s%N; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ours=() theirs=()
for _ in $(seq "$runs"); do
  rm -f "$work/OUT.EXE" "$work/copy"
  start=$(ns)
  "$anipak" "$flic" "$work/OUT.EXE" >/dev/null
  ours+=($(($(ns) - start)))
  start=$(ns)
  cp "$flic" "$work/copy"
  theirs+=($(($(ns) - start)))
done
a=$(printf '%s\n' "${ours[@]}" | median)
c=$(printf '%s\n' "${theirs[@]}" | median)
awk -v a="$a" -v c="$c" -v s="$(stat -c %s "$flic")" \
  'BEGIN {printf "%d bytes: anipak %.1f ms, cp %.1f ms, anipak / cp %.2f\n", s, a / 1e6, c / 1e6, a / c}'
