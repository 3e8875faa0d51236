#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every
# test and gate: the sanitizer build (with every public header compiled
# alone) and its tests, clang-tidy, the release build, and the fuzz targets
# over their seed corpora. The debug preset's tests are the sanitizer build's
# without the sanitizers: `cmake --preset debug` and `ctest --preset debug`
# run them where a debugger is wanted.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/ccache-env.sh
jobs=$(nproc)

step() {
  echo "== $1 =="
  local start=$SECONDS
  "${@:2}"
  echo "== $1: $((SECONDS - start)) s =="
}

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

build_and_test() {
  build "$1"
  ctest --preset "$1"
}

step format scripts/format.sh --check
step asan build_and_test asan
step tidy scripts/tidy.sh --preset asan --changed
step release build release
step fuzz scripts/fuzz-replay.sh
