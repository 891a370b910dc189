#!/usr/bin/env bash
# The DOS programs in DOSBox: one case per call, each one DOSBox session of a few commands.
# Usage: dos_test.sh CASE BIN_DIR SAMPLES_DIR ANIMATIONS_DIR
# Exits 77 (skipped) when dosbox is not installed.
set -euo pipefail
case_name=$1 bin=$2 samples=$3 animations=$4
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v dosbox > /dev/null; then
  echo "dosbox is not installed: DOS test skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# program FLIC NAME: a DOS self-viewing program C:\NAME.EXE written by anipak --target=dos.
program() { "$bin/anipak" --target=dos "$1" "$work/$2" > /dev/null; }
run() { "$here/dosbox_run.sh" "$work" "$@"; }
output() { tr -d '\r' < "$work/OUT$1.TXT"; }
code() { tr -d '\r\n ' < "$work/RC$1.TXT" 2> /dev/null || echo none; }
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# expect I CODE TEXT: command I ended with CODE and wrote exactly TEXT.
expect() {
  [ "$(code "$1")" = "$2" ] || fail "command $1: exit code $(code "$1"), expected $2"
  [ "$(output "$1")" = "$3" ] || fail "command $1: output '$(output "$1")', expected '$3'"
}
# expect_timer I: command I ended with 0 and wrote one timer line; prints the milliseconds.
expect_timer() {
  [ "$(code "$1")" = 0 ] || fail "command $1: exit code $(code "$1"), expected 0"
  [[ "$(output "$1")" =~ ^timer=([0-9]+)$ ]] || fail "command $1: output '$(output "$1")', expected a timer line"
}

# expect_same_vectors I J: commands I and J (DOSSTATE.COM) found the same interrupt vectors.
expect_same_vectors() {
  [ "$(output "$1" | head -1)" = "$(output "$2" | head -1)" ] ||
    fail "vectors changed: '$(output "$1" | head -1)', then '$(output "$2" | head -1)'"
}
# expect_ticks_below I J N: from command I to command J (DOSSTATE.COM), fewer than N clock ticks.
expect_ticks_below() {
  local ticks=(0 0) k=0
  for i in "$1" "$2"; do
    [[ "$(output "$i")" =~ ticks=([0-9A-F]{8}) ]] || fail "command $i: no tick count"
    ticks[k]=$((16#${BASH_REMATCH[1]:-0}))
    k=$((k + 1))
  done
  [ $((ticks[1] - ticks[0])) -lt "$3" ] || fail "$((ticks[1] - ticks[0])) ticks from command $1 to $2, expected fewer than $3"
}
# expect_timer_near I MS WAITS: command I ended with 0 and a timer line of at least MS - 1 (the
# clock may step between the two readings that start playback) and at most MS + 2 a wait.
expect_timer_near() {
  expect_timer "$1"
  local ms=${BASH_REMATCH[1]:-0}
  [ "$ms" -ge $(($2 - 1)) ] && [ "$ms" -le $(($2 + 2 * $3)) ] ||
    fail "command $1: timer $ms ms, expected $2 ms (at most 2 ms a wait over, $3 waits)"
}
# expect_ticks_for I J MS: from command I to command J (DOSSTATE.COM) the BIOS tick count
# advanced by MS milliseconds at 18.2 ticks a second (1,193,182 / 65,536 Hz), within two ticks.
expect_ticks_for() {
  local ticks=(0 0) k=0 expected
  for i in "$1" "$2"; do
    [[ "$(output "$i")" =~ ticks=([0-9A-F]{8}) ]] || fail "command $i: no tick count"
    ticks[k]=$((16#${BASH_REMATCH[1]:-0}))
    k=$((k + 1))
  done
  expected=$(($3 * 1193182 / 65536 / 1000))
  [ $((ticks[1] - ticks[0] - expected)) -le 2 ] && [ $((expected - ticks[1] + ticks[0])) -le 2 ] ||
    fail "$((ticks[1] - ticks[0])) ticks from command $1 to $2, expected $expected (for $3 ms) within two"
}
# run_with_keys DELAY:KEYS... -- MACHINE COMMAND...: run, in a DOSBox window on a virtual X
# display; each batch of KEYS (xdotool key names) is typed into the window DELAY seconds after
# the batch before it (the first: after the window appears).
run_with_keys() {
  local batches=() display window="" session batch
  while [ "$1" != "--" ]; do
    batches+=("$1")
    shift
  done
  shift
  if ! command -v Xvfb > /dev/null || ! command -v xdotool > /dev/null; then
    echo "Xvfb or xdotool is not installed: DOS test skipped"
    exit 77
  fi
  # Xvfb picks a free display and writes its number to descriptor 3; -noreset keeps it from
  # resetting (and refusing clients for a moment) whenever its last client leaves.
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3> "$work/display" > /dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 1 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  display=:$(cat "$work/display")
  DISPLAY=$display SDL_VIDEODRIVER=x11 run "$@" &
  session=$!
  for _ in $(seq 1 50); do
    window=$(DISPLAY=$display xdotool search --class dosbox 2> /dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  for batch in "${batches[@]}"; do
    sleep "${batch%%:*}"
    # shellcheck disable=SC2086 # one key name per word
    DISPLAY=$display xdotool windowfocus --sync "$window" key ${batch#*:} || fail "keys not typed: ${batch#*:}"
  done
  wait $session
}

case $case_name in
  startup_errors)
    cp "$bin/dos/ANIVU.EXE" "$bin/dos/HELLO.EXE" "$bin/dos/UNPACKCK.EXE" "$work/"
    program "$animations/badframe.flc" BADFRAME
    program "$animations/t24_800.flc" T24_800
    # The bare viewer given a file (anivu FILE): a GIF, a FLIC cut inside frame 0, between frames
    # and inside the ring frame, the sample whose record lacks its last byte; a program whose
    # animation is cut between frames.
    convert -size 8x8 xc:red "$work/RED.GIF"
    flic=$samples/real/2422.flc
    # cut_at NAME PLACE: the sample up to PLACE: a record's offset (0 ... 27, 28 for the end of the
    # file) plus bytes.
    cut_at() {
      python3 - "$flic" "$work/$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at, offsets = struct.unpack_from('<I', data, 80)[0], []
while at < len(data):
    offsets.append(at)
    at += struct.unpack_from('<I', data, at)[0]
record, extra = (int(n) for n in sys.argv[3].split('+'))
open(sys.argv[2], 'wb').write(data[:offsets[record] + extra])
PY
    }
    cut_at CUT0.FLC 0+100
    cut_at CUTB.FLC 2+0
    cut_at CUTR.FLC 27+10
    program "$work/CUTB.FLC" CUTP
    cp "$samples/real/hopper.fli" "$work/HOPPER.FLI"
    run svga_s3 "HELLO.EXE" "ANIVU.EXE" "BADFRAME.EXE /L1 /x" "BADFRAME.EXE /Z12 /Zx" "BADFRAME.EXE /L1 /S0" \
      "T24_800.EXE" "UNPACKCK.EXE" "BADFRAME.EXE /?" "ANIVU.EXE /?" "ANIVU.EXE --help" "ANIVU.EXE --version" \
      "ANIVU.EXE RED.GIF" "ANIVU.EXE CUT0.FLC /L1 /S0" "ANIVU.EXE CUTB.FLC /L1 /S0" "ANIVU.EXE CUTR.FLC /L1 /S0" \
      "CUTP.EXE /L1 /S0" "ANIVU.EXE HOPPER.FLI /L1 /S0" "CUTP.EXE --help"
    expect 1 7 "Hello from protected mode.
video mode=03"
    expect 2 1 'Error: C:\ANIVU.EXE: no animation is attached (anivu FILE plays a FLIC; anipak FILE makes a program).'
    expect 3 1 "Illegal parameter: /x"
    expect 4 1 'Error: Bad parameter, "/Zx".'
    expect 5 1 "ERROR: Magic Number for frame 1 (of 3) header is not \$f1fa, but \$1234.
header=B80A0000341201000000000000000000
size=2744
magic=1234
chunks=1"
    expect 6 1 "Can't start 800by600 in 24-bit."
    expect 7 0 "unpacked image intact"
    # The help names the program, fits 80 columns and names DOS's break key.
    expect 8 0 "BADFRAME [options]
/T timer, /S<ms> frame delay, /L<n> passes, /? this; /Q /AD /FS /Z /B no effect
Keys: Esc stop, Space pause, 1-9 speed, 0 own speed, Ctrl-Break end"
    expect 9 0 "anivu FILE [options]
/T timer, /S<ms> frame delay, /L<n> passes, /? this; /Q /AD /FS /Z /B no effect
Keys: Esc stop, Space pause, 1-9 speed, 0 own speed, Ctrl-Break end"
    expect 10 0 "$(output 9)"
    expect 11 0 "$("$bin/anivu" --version)"
    expect 12 1 "Error: RED.GIF is not a FLIC animation."
    expect 13 1 "Warning: CUT0.FLC is cut short: the file ends in frame 0 of 27."
    expect 14 1 "Warning: CUTB.FLC is cut short: the file ends in frame 2 of 27."
    expect 15 1 "Warning: CUTR.FLC is cut short: the file ends in frame 27 of 27."
    expect 16 1 'Warning: C:\CUTP.EXE is cut short: the file ends in frame 2 of 27.'
    expect 17 0 ""
    expect 18 1 "Illegal parameter: --help"
    ;;
  play)
    names=(V8_320 V8_640 V8_1024 H16_640 H16_800 T24_320 T24_640)
    commands=()
    for name in "${names[@]}"; do
      program "$animations/${name,,}.flc" "$name"
      commands+=("$name.EXE /L1 /S0 /T")
    done
    program "$samples/real/a.fli" A
    program "$samples/real/2422.flc" B
    run svga_s3 "${commands[@]}" "A.EXE /L1 /S0 /T" "B.EXE /L1 /S0 /T"
    for i in $(seq 1 $((${#names[@]} + 2))); do expect_timer "$i"; done
    ;;
  vga_only)
    program "$animations/v8_640.flc" V8_640
    program "$animations/v8_320.flc" V8_320
    run vgaonly "V8_640.EXE /L1 /S0" "V8_320.EXE /L1 /S0 /T"
    expect 1 1 "Can't start SVGA graphics mode."
    expect_timer 2
    ;;
  pacing)
    # Two passes of 10 frames, 110 ms (two ticks of the DOS clock) each.
    program "$animations/pace10.flc" PACE10
    run svga_s3 "PACE10.EXE /L2 /S110 /T"
    expect_timer 1
    ms=$(output 1 | sed 's/timer=//')
    [ "$ms" -ge 1980 ] && [ "$ms" -le 2420 ] || fail "timer $ms ms, expected 2200 ms within 10 %"
    ;;
  delays)
    # The table of frame delays, one pass each (a wait after every frame and the ring frame): the
    # playing time is the sum of the delays within 2 ms a wait. At this fixed speed every frame
    # is drawn within its delay, so the waits alone set the time.
    program "$animations/fli14.fli" F14
    program "$animations/flc43.flc" C43
    program "$animations/fli71.fli" F71
    program "$animations/flc72.flc" C72
    program "$samples/real/2422.flc" R171
    table=("F14.EXE /L1 /T:14:21" "C43.EXE /L1 /T:43:21" "F71.EXE /L1 /T:71:21" "C72.EXE /L1 /T:72:21"
      "C43.EXE /L1 /T /S105:105:21" "R171.EXE /L1 /T:171:28" "C72.EXE /L1 /T /S14:14:21")
    commands=()
    for row in "${table[@]}"; do commands+=("${row%%:*}"); done
    CYCLES="fixed 500000" run svga_s3 "${commands[@]}"
    for i in "${!table[@]}"; do
      IFS=: read -r _ delay waits <<< "${table[$i]}"
      expect_timer_near $((i + 1)) $((delay * waits)) "$waits"
    done
    ;;
  timer_state)
    # The millisecond timer put back after a paced run: DOSSTATE.COM before and after finds the
    # same interrupt vectors (08h among them), channel 0 in the BIOS's mode again, and the BIOS
    # tick count advanced by the run's playing time at 18.2 ticks a second, within two ticks;
    # the run itself on time (three passes of a 20-frame file: 61 waits of 71 ms).
    cp "$bin/dos/DOSSTATE.COM" "$work/"
    program "$animations/fli71.fli" F71
    CYCLES="fixed 500000" run svga_s3 DOSSTATE.COM "F71.EXE /L3 /T" DOSSTATE.COM
    expect_timer_near 2 $((71 * 61)) 61
    expect_same_vectors 1 3
    for i in 1 3; do
      [ "$(output "$i" | grep '^pit=')" = "pit=36" ] || fail "command $i: channel 0 '$(output "$i" | grep '^pit=')', expected pit=36"
    done
    expect_ticks_for 1 3 "$(output 2 | sed 's/timer=//')"
    ;;
  low_memory)
    # Too little conventional memory, taken first by DOSBox's LOADFIX at sizes from more than
    # the program needs to more than DOS can load it with (4 KB steps): the program plays, or ends
    # with the run-time's default report for error 203 (its buffers, or the VESA mode search's)
    # and exit code 203, or DOS does not start it; in that order as the memory shrinks. After each
    # the vectors and the timer are as they were and the screen is in text mode.
    cp "$bin/dos/DOSSTATE.COM" "$bin/dos/HELLO.EXE" "$work/"
    program "$animations/h16_640.flc" H16
    run svga_s3 MEM
    [[ "$(output 1)" =~ ([0-9]+)\ Kb\ free\ conventional ]] || fail "MEM: no free memory in '$(output 1)'"
    free=${BASH_REMATCH[1]:-632}
    sizes=$(seq $((free - 180)) 4 $((free - 60)))
    commands=(DOSSTATE.COM)
    for size in $sizes; do commands+=("LOADFIX -$size" "H16.EXE /L1 /S0 /T" "LOADFIX -f" DOSSTATE.COM HELLO.EXE); done
    CYCLES="fixed 200000" run svga_s3 "${commands[@]}"
    i=2 stage=0 reports=0
    for size in $sizes; do
      if [ "$(code $((i + 1)))" = 203 ] && [[ "$(output $((i + 1)))" =~ ^"Runtime error 203 at "[0-9A-F]{4}:[0-9A-F]{4}\.$ ]]; then
        now=1
        reports=$((reports + 1))
      elif [ "$(code $((i + 1)))" = 0 ] && [[ "$(output $((i + 1)))" =~ ^timer=[0-9]+$ ]]; then
        now=0
      elif [ "$(code $((i + 1)))" = 0 ] && [ -z "$(output $((i + 1)))" ]; then
        now=2
      else
        fail "LOADFIX -$size: exit code $(code $((i + 1))), output '$(output $((i + 1)))'"
        now=$stage
      fi
      [ "$now" -ge "$stage" ] || fail "LOADFIX -$size: outcome $now after outcome $stage with more memory"
      stage=$now
      expect_same_vectors 1 $((i + 3))
      [ "$(output $((i + 3)) | grep '^pit=')" = "pit=36" ] || fail "LOADFIX -$size: channel 0 '$(output $((i + 3)) | grep '^pit=')'"
      expect $((i + 4)) 7 "Hello from protected mode.
video mode=03"
      i=$((i + 5))
    done
    [ "$reports" -ge 3 ] && [ "$stage" = 2 ] || fail "$reports reports of error 203, last outcome $stage: the sizes miss the program's need"
    ;;
  builder)
    # ANIPAK.EXE in DOS: its syntax text, a program that plays and is byte for byte what
    # anipak --target=dos writes, an existing output replaced, a directory that does not exist.
    cp "$bin/dos/ANIPAK.EXE" "$work/"
    cp "$animations/v8_320.flc" "$work/ANIM.FLC"
    printf 'old' > "$work/OLD.EXE"
    run svga_s3 "ANIPAK.EXE" "ANIPAK.EXE anim.flc" "ANIM.EXE /L1 /S0 /T" "ANIPAK.EXE anim.flc old" \
      "ANIPAK.EXE anim.flc nodir\\x"
    banner="ANIPAK (Varnok's Self-Viewing Flic Builder)  Rel 1.0  (03/29/94)
An ANIPAK project release.
"
    expect 1 0 "$banner
Syntax: ANIPAK flic-filename [exec-filename]

If you don't specify an exec-filename, one will be selected for you."
    expect 2 0 "$banner
Creating ANIM.EXE..."
    expect_timer 3
    expect 4 0 "$banner
Creating OLD.EXE..."
    expect 5 1 "$banner
Creating NODIR\\X.EXE...

Error: cannot create NODIR\\X.EXE: Path not found"
    "$bin/anipak" --target=dos "$work/ANIM.FLC" "$work/linux" > /dev/null
    cmp -s "$work/ANIM.EXE" "$work/LINUX.EXE" || fail "ANIM.EXE differs from the program anipak --target=dos writes"
    cmp -s "$work/OLD.EXE" "$work/LINUX.EXE" || fail "OLD.EXE was not replaced by the program"
    leftover=$(cd "$work" && ls | grep -v -x -E 'ANIPAK.EXE|ANIM.FLC|ANIM.EXE|OLD.EXE|LINUX.EXE|OUT[0-9]+.TXT|RC[0-9]*.(TXT|BAT)|RUN.BAT|dosbox.(conf|log)' || true)
    [ -z "$leftover" ] || fail "files left behind: $leftover"
    ;;
  frames)
    # Frame-exact: FRAMEDMP.EXE records what DOSBox's card shows after every frame (screen and
    # DAC) and the card's mode list; emulated_frames records the same from our emulated card
    # configured as that card. The records must agree byte for byte.
    stub=$bin/dos/FRAMEDMP.EXE
    length=$(stat -c %s "$stub")
    trailer=$(printf '\\x%02x' $((length & 255)) $((length >> 8 & 255)) $((length >> 16 & 255)) $((length >> 24)))
    names=(V8_320 V8_1024 H16_640 T24_320 HOPPER B)
    flics=("$animations/v8_320.flc" "$animations/v8_1024.flc" "$animations/h16_640.flc" "$animations/t24_320.flc"
      "$samples/real/hopper.fli" "$samples/real/2422.flc")
    # Each program in a DOSBox session of its own, at a fixed speed: in one session, H16_640's
    # mode set can come 5 to 45 ms after the text mode V8_1024 ended in, and DOSBox then copies
    # the first KiB of its frame 0 to window offset 8000h (the s3_window_copy case shows it
    # without our runtime).
    for i in "${!names[@]}"; do
      name=${names[$i]}
      { cat "$stub" "${flics[$i]}"; printf "$trailer"; } > "$work/$name.EXE"
      CYCLES="fixed 200000" run svga_s3 "$name.EXE /L1 /S0"
      expect 1 0 ""
      [ -s "$work/$name.DMP" ] || fail "$name: no frames recorded in DOS"
      "$bin/emulated_frames" "$work/CARD.BIN" "$work/$name.EXE" "$work/$name.EMU" /L1 /S0 > /dev/null ||
        fail "$name: emulated_frames failed"
      difference=$(cmp "$work/$name.DMP" "$work/$name.EMU" 2>&1) || fail "$name: $difference"
    done
    ;;
  s3_window_copy)
    # DOSBox's fault behind the frames test's one session per program: a 15-bit mode set 5 to
    # 45 ms after text mode 3 gets, a few milliseconds later, a copy of window A's first KiB at
    # window offset 8000h (bank 0), from a plain real-mode program (S3COPY.COM) as from the
    # viewer; set at once or 50 ms later it does not. Should this fail after a DOSBox update, the
    # fault may be gone: the frames test may then run its programs in one session again.
    cp "$bin/dos/S3COPY.COM" "$work/"
    CYCLES="fixed 200000" run svga_s3 S3COPY.COM
    [[ "$(output 1)" =~ ^"copy at 0-95 ms: "-([-C]{9})-{10}$ ]] && [[ "${BASH_REMATCH[1]}" == *C* ]] ||
      fail "S3COPY.COM: '$(output 1)', expected copies only between 5 and 45 ms"
    ;;
  ctrl_break)
    # CTRLBRK.COM delivers a Ctrl-Break 36 ticks (2 s) after it is loaded, as the BIOS does: once
    # while the animation plays (27 s a pass), and from a second copy during a 20-second frame
    # wait. Each time the viewer ends with 255 and no line within 5 s (at once, a tick after the
    # break, when the host is not loaded), the screen back in text mode (HELLO.EXE), and the
    # interrupt vectors as it found them (DOSSTATE.COM before and after).
    cp "$bin/dos/CTRLBRK.COM" "$bin/dos/DOSSTATE.COM" "$bin/dos/HELLO.EXE" "$work/"
    program "$samples/real/a.fli" A
    run svga_s3 "CTRLBRK.COM 36" DOSSTATE.COM "A.EXE /L1" DOSSTATE.COM HELLO.EXE \
      "CTRLBRK.COM 36" DOSSTATE.COM "A.EXE /S20000" DOSSTATE.COM HELLO.EXE
    for first in 1 6; do
      expect "$first" 0 ""
      expect $((first + 2)) 255 ""
      expect $((first + 4)) 7 "Hello from protected mode.
video mode=03"
      expect_same_vectors $((first + 1)) $((first + 3))
      expect_ticks_below $((first + 1)) $((first + 3)) 91
    done
    ;;
  esc_wait)
    # Esc typed during a 20-second frame wait behind digits ends it at once, exit 0: first behind
    # 14 digits, which fill the BIOS keyboard buffer up to its last word, then, in a second
    # program, behind one digit in that last word, so Esc is found past the buffer's wrap.
    cp "$bin/dos/DOSSTATE.COM" "$work/"
    program "$samples/real/a.fli" A
    run_with_keys "2:1 2 3 4 5 6 7 8 9 0 1 2 3 4 Escape" "3:5 Escape" -- \
      svga_s3 DOSSTATE.COM "A.EXE /S20000" DOSSTATE.COM "A.EXE /S20000" DOSSTATE.COM
    for first in 1 3; do
      expect $((first + 1)) 0 ""
      expect_ticks_below "$first" $((first + 2)) 146
    done
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
if [ "$failures" -ne 0 ]; then
  for file in "$work"/OUT*.TXT "$work/dosbox.log"; do
    [ -f "$file" ] && printf '%s:\n%s\n' "${file##*/}" "$(tr -d '\r' < "$file")"
  done
  exit 1
fi
echo "passed"
