#!/usr/bin/env bash
# Runs clang-tidy (the project's curated checks) over the sources of the given
# folders, or of every component, against the debug build's compile commands.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f build/debug/compile_commands.json ]] || cmake --preset debug >/dev/null
folders=("$@")
((${#folders[@]})) || folders=(compat outside support printer platform invoker tools testsupport)
find "${folders[@]}" -name '*.cpp' -not -path '*/build/*' -print0 |
  xargs -0 -n 8 -P "$(nproc)" clang-tidy -p build/debug --quiet
