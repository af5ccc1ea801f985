#!/usr/bin/env bash
# Regenerates the MP3 fixtures of the audio tests (audio/tests/data) from
# sines made by sox and encoded by lame (both from tools/packages.d/audio-fixtures.txt).
#   sine440-44k-stereo.mp3  0.5 s of 440 Hz at half scale, 44100 Hz stereo, VBR (-V 0)
#   sine440-22k-mono.mp3    0.5 s of 440 Hz at half scale, 22050 Hz mono, VBR (-V 0)
# With a folder and a length in seconds as arguments it writes one longer
# 44100 Hz stereo file at 128 kbit/s, noise-long.mp3, there instead (the
# benchmark's input).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sine() {  # rate channels seconds out.wav
  sox -R -D -q -n -r "$1" -c "$2" -b 16 "$4" synth "$3" sine 440 vol 0.5
}
encode() {  # in.wav out.mp3 lame-options...
  local in="$1" out="$2"
  shift 2
  lame --quiet --noreplaygain --nohist "$@" "$in" "$out"
}

if [ $# -eq 2 ]; then
  # Pink noise, repeatable, so that every band carries bits as music does.
  sox -R -D -q -n -r 44100 -c 2 -b 16 "$work/long.wav" synth "$2" pinknoise vol 0.3
  encode "$work/long.wav" "$1/noise-long.mp3" -b 128 --cbr
  exit 0
fi

out="$here/../audio/tests/data"
mkdir -p "$out"
sine 44100 2 0.5 "$work/s44.wav"
encode "$work/s44.wav" "$out/sine440-44k-stereo.mp3" -V 0
sine 22050 1 0.5 "$work/s22.wav"
encode "$work/s22.wav" "$out/sine440-22k-mono.mp3" -V 0 -m m
ls -l "$out"
