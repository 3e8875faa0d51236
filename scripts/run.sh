#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it, on a
# virtual display when there is none. Arguments go to the application (a
# package file to open).
#
#   scripts/run.sh [--debug] [package.vqd]
#
# The build is the release preset, as the test run's release step builds it,
# so that its objects come from the shared compiler cache after a test run on
# the machine; --debug builds the debug preset (full debug information, for a
# debugger) instead. CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs
# (default: one for each core).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=release
if [[ ${1:-} == --debug ]]; then
  preset=debug
  shift
fi
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
scripts/install-deps.sh
source scripts/ccache-env.sh
echo "Building the application (${preset} preset, ${jobs} jobs, build/${preset}): a first build" \
  "takes 5 to 15 minutes on two busy cores (10 of processor time), under a minute after a test run here."
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs" --target Fennoc tolvane-register
# The package library is found through its registration, as after setup.
"build/${preset}/bin/tolvane-register" register
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display: starting on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1600x900x24" "build/${preset}/bin/Fennoc" "$@"
fi
exec "build/${preset}/bin/Fennoc" "$@"
