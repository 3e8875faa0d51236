#!/usr/bin/env bash
# Runs clang-tidy (the project's curated checks) over the sources of the given
# folders, or of every component, against the debug build's compile commands
# (the fuzz targets: against the fuzz build's).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f build/debug/compile_commands.json ]] || cmake --preset debug >/dev/null
folders=("$@")
((${#folders[@]})) || folders=(compat outside support printer platform invoker tools testsupport fuzz)
find "${folders[@]}" -name '*.cpp' -not -path '*/build/*' -not -path '*fuzz/*' -print0 |
  xargs -0 -r -n 8 -P "$(nproc)" clang-tidy -p build/debug --quiet
# The fuzz targets build only in the fuzz preset: checked when it is configured.
if [[ -f build/fuzz/compile_commands.json ]]; then
  find "${folders[@]}" -name '*.cpp' -not -path '*/build/*' -path '*fuzz/*' -print0 |
    xargs -0 -r -n 8 -P "$(nproc)" clang-tidy -p build/fuzz --quiet
fi
