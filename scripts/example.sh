#!/usr/bin/env bash
# Builds tarsk on first use and runs it on the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/tarsk ] || scripts/setup.sh build >&2
cd examples && exec ../build/tarsk shapes.cpp
