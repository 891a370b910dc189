#!/usr/bin/env bash
# The robustness set on the shipped programs of one target: the hostile FLICs of SET (ci, sample
# or all; make_robustness_set) and the malformed and real sample files, each played with /L2 /S0
# by the target's own program. Every run must end within a bound, with the first line and the
# exit code of the headless machine configured as the target's card (emulated_frames; error
# locations and the file's own name aside), and leave the target usable:
#   dos      one DOSBox session (svga_s3) runs them all from a batch file, each between two
#            DOSSTATE.COM (interrupt vectors, among them 08h, as they were; the timer at the
#            BIOS's rate again) and followed by HELLO.EXE (text mode 3, a program runs normally);
#            the card is the one DOSBox reports (FRAMEDMP.EXE's CARD.BIN)
#   windows  each program under Wine on one virtual display, then a sample that must play
#   web      the viewer page in headless Chromium, fed one file after another, then a sample
# Prints one line "TARGET: N files, N clean ends, N differences from Linux, N s" and a line for
# each fault; exits 1 on a fault, 77 when the target's tools are missing.
# Usage: sweep.sh TARGET BIN_DIR SOURCE_DIR SET [WORK_DIR]
set -uo pipefail
target=$1 bin=$(cd "$2" && pwd) source=$(cd "$3" && pwd) set=$4
keep=$#
work=${5:-$(mktemp -d)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
[ "$keep" -ge 5 ] || trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
bound=60     # seconds one file may take (a loaded machine makes Wine slow)
faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

# The set: hostile FLICs Hnnn.FLC, malformed samples Mnn.FLC, real samples Rn.FLC (the ci set
# takes every eighth malformed sample and one real one), named in INDEX.TXT.
make_set() {
  rm -rf "$work/set"
  "$bin/make_robustness_set" "$work/set" "$set" || exit 1
  local i=0 step=1 file
  [ "$set" = ci ] && step=8
  for file in "$source"/tests/data/malformed/*; do
    if [ $((i % step)) -eq 0 ]; then
      cp "$file" "$work/set/$(printf 'M%02d' $i).FLC"
      echo "$(printf 'M%02d' $i) malformed/${file##*/}" >> "$work/set/INDEX.TXT"
    fi
    i=$((i + 1))
  done
  i=0
  for file in "$source"/tests/data/real/*; do
    if [ "$set" != ci ] || [ $i -eq 0 ]; then
      cp "$file" "$work/set/R$i.FLC"
      echo "R$i real/${file##*/}" >> "$work/set/INDEX.TXT"
    fi
    i=$((i + 1))
  done
  mapfile -t names < <(cut -d' ' -f1 "$work/set/INDEX.TXT")
}

# The first line with the file's own name and run-time error locations taken out.
first_line() {
  head -n 1 | tr -d '\r' | sed -E "s/[^ ]*$1\.(EXE|exe|FLC|flc|HTML|html)/FILE/g; s/ at [0-9A-F]{4}:[0-9A-F]{4}/ at LOCATION/"
}

# What the headless machine with CARD (a card report or "host") does with PROGRAM, given FILE to
# play when PROGRAM is the bare viewer: "CODE|LINE".
expected() {
  local output code
  output=$("$bin/emulated_frames" "$1" "$2" - ${4:+"$4"} /L2 /S0 2>&1)
  code=$?
  echo "$code|$(first_line "$3" <<<"$output")"
}

# compare NAME CODE LINE CARD PROGRAM [FILE]: a difference from the headless machine is a fault.
compare() {
  local want
  want=$(expected "$4" "$5" "$1" "${6:-}")
  [ "$2|$3" = "$want" ] || {
    fault "$1 ($(grep "^$1 " "$work/set/INDEX.TXT" | cut -d' ' -f2)): '$2|$3', the headless machine: '$want'"
    differences=$((differences + 1))
  }
}

run_dos() {
  command -v dosbox > /dev/null || { echo "dosbox is not installed: skipped"; exit 77; }
  local dir=$work/dos commands=() name
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$bin/dos/DOSSTATE.COM" "$bin/dos/HELLO.EXE" "$dir/"
  # The card DOSBox reports, written by FRAMEDMP.EXE before it plays.
  "$bin/anipak" --target=dos "$source/tests/data/real/hopper.fli" "$dir/CARD" > /dev/null
  local stub=$bin/dos/FRAMEDMP.EXE length
  length=$(stat -c %s "$stub")
  { cat "$stub" "$source/tests/data/real/hopper.fli"
    printf "$(printf '\\x%02x' $((length & 255)) $((length >> 8 & 255)) $((length >> 16 & 255)) $((length >> 24)))"
  } > "$dir/CARD.EXE"
  commands+=("CARD.EXE /L1 /S0")
  for name in "${names[@]}"; do
    "$bin/anipak" --target=dos "$work/set/$name.FLC" "$dir/$name" > /dev/null
    commands+=(DOSSTATE.COM "$name.EXE /L2 /S0" DOSSTATE.COM HELLO.EXE)
  done
  # A program that does not end stops the session at its bound; the files after it go unplayed.
  DOSBOX_TIMEOUT=$((120 + ${#names[@]} * bound / 10)) "$here/../dos/dosbox_run.sh" "$dir" svga_s3 "${commands[@]}"
  [ -s "$dir/CARD.BIN" ] || { fault "DOSBox reported no card"; return; }
  local i=2 before after state1 state2 ticks1 ticks2 highest
  out() { tr -d '\r' < "$dir/OUT$1.TXT" 2> /dev/null; }
  rc() { tr -d '\r\n ' < "$dir/RC$1.TXT" 2> /dev/null || echo none; }
  for name in "${names[@]}"; do
    before=$i after=$((i + 2))
    if [ "$(rc $((i + 1)))" = none ]; then
      fault "$name did not end (no exit code): the session stopped there"
      break
    fi
    state1=$(out $before) state2=$(out $after)
    local ok=1
    [ "$(head -n 1 <<<"$state1")" = "$(head -n 1 <<<"$state2")" ] || {
      fault "$name: interrupt vectors changed: '$(head -n 1 <<<"$state1")', then '$(head -n 1 <<<"$state2")'"
      ok=0
    }
    highest=$(sed -n 's/^count=//p' <<<"$state2")
    [ -n "$highest" ] && [ $((16#$highest)) -ge $((0x8000)) ] || {
      fault "$name: the timer is not back at the BIOS's rate (count=$highest)"
      ok=0
    }
    ticks1=$((16#$(sed -n 's/^ticks=//p' <<<"$state1"))) ticks2=$((16#$(sed -n 's/^ticks=//p' <<<"$state2")))
    [ $((ticks2 - ticks1)) -le $((bound * 182 / 10)) ] || { fault "$name: took $((ticks2 - ticks1)) ticks"; ok=0; }
    [ "$(rc $((i + 3)))|$(out $((i + 3)))" = "7|Hello from protected mode.
video mode=03" ] || { fault "$name: the next program found '$(out $((i + 3)) | tr '\n' ' ')', exit $(rc $((i + 3)))"; ok=0; }
    compare "$name" "$(rc $((i + 1)))" "$(out $((i + 1)) | first_line "$name")" "$dir/CARD.BIN" "$dir/$name.EXE"
    runs=$((runs + 1))
    clean=$((clean + ok))
    i=$((i + 4))
  done
}

run_windows() {
  session=$work/wine-session
  "$source/tests/windows/wine_session.sh" start "$session" > /dev/null
  grep -q '^display=' "$session/session" 2> /dev/null || { echo "Wine is unavailable: skipped"; exit 77; }
  trap '"$source/tests/windows/wine_session.sh" stop "$session"; [ "$keep" -ge 5 ] || rm -rf "$work"' EXIT
  export DISPLAY WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  DISPLAY=$(sed -n 's/^display=//p' "$session/session")
  WINEPREFIX=$(sed -n 's/^prefix=//p' "$session/session")
  local dir=$work/windows name output code
  mkdir -p "$dir"
  for name in "${names[@]}"; do
    "$bin/anipak" --target=windows "$work/set/$name.FLC" "$dir/$name" > /dev/null
    output=$(cd "$dir" && timeout -k 5 "$bound" wine "$name.EXE" /L2 /S0 2> /dev/null)
    code=$?
    runs=$((runs + 1))
    if [ "$code" -ge 124 ]; then
      fault "$name did not end within $bound s"
      continue
    fi
    clean=$((clean + 1))
    compare "$name" "$code" "$(first_line "$name" <<<"$output")" host "$dir/$name.EXE"
  done
  # The target stays usable: a real sample plays after the set.
  "$bin/anipak" --target=windows "$source/tests/data/real/a.fli" "$dir/AGAIN" > /dev/null
  output=$(cd "$dir" && timeout -k 5 "$bound" wine AGAIN.EXE /L1 /S0 2> /dev/null)
  code=$?
  [ "$code|$output" = "0|" ] || fault "a real sample after the set ended with $code: $output"
}

run_web() {
  command -v node > /dev/null || { echo "node is not installed: skipped"; exit 77; }
  local dir=$work/web name
  mkdir -p "$dir"
  # The sample under a name of its own: the file input takes no file twice in a row.
  cp "$source/tests/data/real/a.fli" "$dir/AGAIN.FLI"
  (cd "$source/tests/web" && ANIPAK_BIN_DIR=$bin node "$here/web_sweep.js" "$bin/web/anivu.html" "$work/set" \
    "$dir/results" "$bound" "$dir/AGAIN.FLI" "${names[@]}")
  local status=$?
  [ $status -eq 77 ] && exit 77
  [ $status -eq 0 ] || { fault "the browser run failed ($status)"; return; }
  for name in "${names[@]}"; do
    local line
    line=$(grep "^$name " "$dir/results" | cut -d' ' -f2-)
    runs=$((runs + 1))
    if [ -z "$line" ] || [ "${line%%|*}" = timeout ]; then
      fault "$name did not end within $bound s"
      continue
    fi
    clean=$((clean + 1))
    # The page plays a dropped FLIC as a self-viewing program plays its own, once the bare viewer's
    # test has found it a FLIC; what that test refuses, the page refuses with the same line.
    if [ "$(expected host "$bin/anivu" "$name" "$work/set/$name.FLC")" = "1|Error: FILE is not a FLIC animation." ]; then
      compare "$name" "${line%%|*}" "$(first_line "$name" <<<"${line#*|}")" host "$bin/anivu" "$work/set/$name.FLC"
    else
      [ -f "$dir/$name.EXE" ] || "$bin/anipak" "$work/set/$name.FLC" "$dir/$name" > /dev/null
      compare "$name" "${line%%|*}" "$(first_line "$name" <<<"${line#*|}")" host "$dir/$name.EXE"
    fi
  done
  grep '^usable ' "$dir/results" | grep -q ' ok$' || fault "the page did not play a real sample after the set: $(grep '^usable ' "$dir/results")"
}

# The whole script is read before it runs, so editing it during a long run is harmless.
main() {
  runs=0 clean=0 differences=0
  local started
  started=$(date +%s)
  make_set
  case $target in
    dos) run_dos ;;
    windows) run_windows ;;
    web) run_web ;;
    *)
      echo "unknown target $target"
      exit 2
      ;;
  esac
  echo "$target: $runs files, $clean clean ends, $differences differences from Linux, $(($(date +%s) - started)) s"
  [ "$faults" -eq 0 ] || exit 1
}

main
