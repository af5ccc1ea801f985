#!/usr/bin/env bash
# Installs what the project needs, builds an optimised editor and starts it.
#   ./run.sh [document]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
tools/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMARET_TESTS=OFF -DPELMARET_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
if [ ! -x "$build/app/pelmaret" ]; then
  echo "The editor program is not built yet (see README.md: what works so far)." >&2
  exit 1
fi
exec "$build/app/pelmaret" "$@"
