#!/usr/bin/env bash
# Runs DOS commands in one headless DOSBox session: DIR is mounted as C:, command i writes its
# standard output to OUTi.TXT and its exit code (found by an "if errorlevel" ladder) to RCi.TXT.
# Usage: dosbox_run.sh DIR MACHINE COMMAND... (MACHINE as DOSBox names it: svga_s3, vgaonly, ...)
# CYCLES sets DOSBox's speed (default max), DOSBOX_TIMEOUT the seconds the session may take
# (default 120): a command still running then ends it, and its RC file and those after it are missing.
set -euo pipefail
dir=$1 machine=$2
shift 2
cat > "$dir/dosbox.conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=$machine
memsize=16
[cpu]
core=auto
cycles=${CYCLES:-max}
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[midi]
mpu401=none
[sblaster]
sbtype=none
[gus]
gus=false
[autoexec]
mount c "$dir"
c:
call RUN.BAT
exit
CONF
{
  echo "@echo off"
  i=1
  for command in "$@"; do
    echo "$command > OUT$i.TXT"
    echo "call RC.BAT $i"
    i=$((i + 1))
  done
} | sed 's/$/\r/' > "$dir/RUN.BAT"
{
  echo "@echo off"
  for code in $(seq 255 -1 0); do echo "if errorlevel $code goto c$code"; done
  for code in $(seq 255 -1 0); do printf ':c%s\necho %s> RC%%1.TXT\ngoto end\n' "$code" "$code"; done
  echo ":end"
} | sed 's/$/\r/' > "$dir/RC.BAT"
rm -f "$dir"/OUT*.TXT "$dir"/RC*.TXT
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy timeout "${DOSBOX_TIMEOUT:-120}" dosbox -conf "$dir/dosbox.conf" -exit \
  > "$dir/dosbox.log" 2>&1
