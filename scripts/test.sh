#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every
# test and gate: the sanitizer build (with every public header compiled
# alone) and its tests (the fuzz targets over their seed corpora among them),
# clang-tidy, and the release build of what ships (target deliverables). The debug preset's tests are the sanitizer build's
# without the sanitizers: `cmake --preset debug` and `ctest --preset debug`
# run them where a debugger is wanted.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/ccache-env.sh
jobs=$(nproc)

# Each step's time is printed after it, and every step's with the total at
# the end (also when a step fails).
times=()
current=
started=0
step() {
  echo "== $1 =="
  current=$1
  started=$SECONDS
  "${@:2}"
  times+=("$1: $((SECONDS - started)) s")
  current=
  echo "== ${times[-1]} =="
}
summary() {
  local status=$? end=""
  if ((status != 0)); then
    [[ -n $current ]] && times+=("$current: failed after $((SECONDS - started)) s")
    end=", failed"
  fi
  printf '== %s\n' "${times[@]}" "total: $SECONDS s$end"
}
trap summary EXIT
trap "exit 130" INT
trap "exit 143" TERM

# The builds are configured side by side: a configure runs on one core,
# mostly waiting on the programs it starts.
configure() {
  local preset pid pids=() status=0
  for preset; do
    cmake --preset "$preset" >/dev/null &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || status=$?
  done
  return "$status"
}

build() {
  cmake --build --preset "$1" -j "$jobs" "${@:2}"
}

# The window tests wait on their virtual display for much of their time:
# twice as many tests as cores keep the cores busy; three times as many
# took longer on two cores.
build_and_test() {
  build "$1"
  ctest --preset "$1" -j "$((jobs * 2))"
}

step format scripts/format.sh --check
step configure configure asan release
step asan build_and_test asan
step tidy scripts/tidy.sh --preset asan --changed
step release build release --target deliverables
