#!/usr/bin/env bash
# Installs what is missing, builds the application (the debug preset) and
# starts it, on a virtual display when there is none. Arguments go to the
# application (a package file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/ccache-env.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)" --target Fennoc tolvane-register
# The package library is found through its registration, as after setup.
build/debug/bin/tolvane-register register
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display: starting on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1600x900x24" build/debug/bin/Fennoc "$@"
fi
exec build/debug/bin/Fennoc "$@"
