#!/usr/bin/env bash
# Frames/s of the DOS program in DOSBox (S3 card) at a fixed number of emulated cycles per
# millisecond: a machine of the period, where decoding speed shows. For each FILE anipak builds
# the DOS program, which plays it `/L<PASSES> /S0 /T` in one DOSBox session; frames/s is the frames
# it showed (frame 0, then PASSES passes of records 1..frames) over its own timer (DOS time of
# day, 55 ms steps: runs of some seconds). BEFORE=<another build>: its program too, in the same
# session, alternately.
# Usage: bench/dosbox_fps.sh CYCLES FILE...   (env: BUILD=<repository>/build, BEFORE=, PASSES=1)
set -euo pipefail
here=$(dirname "$0")
build=${BUILD:-$here/../build}
before=${BEFORE:-}
passes=${PASSES:-1}
[ $# -ge 2 ] || { echo "Usage: bench/dosbox_fps.sh CYCLES FILE..." >&2; exit 1; }
cycles=$1
shift
command -v dosbox >/dev/null || { echo "dosbox_fps.sh: dosbox not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commands=() names=() frames=()
i=0
for file in "$@"; do
  read -r _ n <<<"$(/usr/bin/python3 "$here/flic_parts.py" depth "$file")"
  for side in after ${before:+before}; do
    tool=$build/bin/anipak
    [ "$side" = before ] && tool=$before/bin/anipak
    i=$((i + 1))
    "$tool" --target=dos "$file" "$work/P$i.EXE" >/dev/null
    commands+=("P$i.EXE /L$passes /S0 /T")
    names+=("$(basename "$file") $side")
    frames+=($((1 + passes * n)))
  done
done
CYCLES="fixed $cycles" "$here/../tests/dos/dosbox_run.sh" "$work" svga_s3 "${commands[@]}"
printf '%-24s %-6s %7s %9s %9s\n' file build frames timer_ms frames/s
for ((k = 0; k < i; ++k)); do
  read -r name side <<<"${names[k]}"
  ms=$(tr -d '\r' <"$work/OUT$((k + 1)).TXT" | sed -n 's/^timer=\([0-9]*\).*/\1/p')
  awk -v n="$name" -v s="$side" -v f="${frames[k]}" -v m="${ms:-0}" \
    'BEGIN {printf "%-24s %-6s %7d %9d %9s\n", n, s, f, m, (m > 0) ? sprintf("%.2f", f * 1000 / m) : "-"}'
done
