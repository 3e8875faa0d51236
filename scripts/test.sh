#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every
# test and gate: the debug build (with every public header compiled alone)
# and its tests, clang-tidy, then the sanitizer build's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CCACHE_DIR=${CCACHE_DIR:-$PWD/build/ccache}
jobs=$(nproc)

step() {
  echo "== $1 =="
  local start=$SECONDS
  "${@:2}"
  echo "== $1: $((SECONDS - start)) s =="
}

build_and_test() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1"
}

step format scripts/format.sh --check
step debug build_and_test debug
step tidy scripts/tidy.sh --changed
step asan build_and_test asan
