#!/usr/bin/env bash
# Installs what tarsk needs on Debian 12 (when missing) and builds build/tarsk.
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]  (JOBS=N: build with N jobs)
set -euo pipefail
cd "$(dirname "$0")/.."

packages="g++ cmake make libboost-wave-dev libboost-filesystem-dev libboost-system-dev
          libboost-thread-dev libgtest-dev libbenchmark-dev dpkg-dev file"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing" >&2
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
fi

build="${1:-build}"; shift || true
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"
