#!/usr/bin/env bash
# Regenerates the speech fixtures of the codec tests and benchmark:
# audio/tests/data/speech_*.raw, signed 16-bit little-endian mono at 8000 Hz.
# Needs espeak-ng and sox (tools/packages.d/audio-fixtures.txt). The tests
# use the committed files and never run this.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../audio/tests/data"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

make_one() { # name voice pitch text
    espeak-ng -v "$2" -p "$3" -s 150 -w "$tmp/$1.wav" "$4"
    sox -D "$tmp/$1.wav" -r 8000 -c 1 -b 16 -e signed-integer -L -t raw "$out/$1.raw" trim 0 3.6
}

mkdir -p "$out"
make_one speech_low en-us 35 "Seven slow ships sailed home before the autumn storms began to blow."
make_one speech_high en-gb+f3 70 "Please record a short note about the meeting, then play it back to me."
ls -l "$out"/speech_*.raw
