#!/usr/bin/env bash
# Fuzzes one target for a while: scripts/fuzz-run.sh <target> [seconds]
# [libFuzzer options...]. The target's seed corpus is copied into
# build/fuzz/runs/<target>/corpus, which keeps growing over runs; crashes,
# hangs and leaks are written to build/fuzz/runs/<target>/. Mend what is found
# and add the input to the seed corpus as regress-<what>.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 1)); then
  echo "usage: $0 <target> [seconds] [libFuzzer options...]" >&2
  echo "targets:" $(find . -path ./build -prune -o -path '*/fuzz/corpus/*' -type d -print |
    xargs -n1 basename | sort) >&2
  exit 2
fi
target=$1
seconds=${2:-600}
shift $(($# < 2 ? $# : 2))
seeds=$(find . -path ./build -prune -o -path "*/fuzz/corpus/$target" -type d -print)
if [[ -z "$seeds" ]]; then
  echo "no seed corpus for $target" >&2
  exit 2
fi
options=()
dictionary="$(dirname "$(dirname "$seeds")")/$target.dict"
[[ -f "$dictionary" ]] && options+=("-dict=$dictionary")

source scripts/ccache-env.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "$target"

work=build/fuzz/runs/$target
mkdir -p "$work/corpus"
cp -n "$seeds"/* "$work/corpus/"
status=0
"build/fuzz/bin/$target" "$work/corpus" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/" "${options[@]}" "$@" ||
  status=$?
found=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' \
  -o -name 'leak-*' -o -name 'oom-*' \))
if [[ -n "$found" ]]; then
  echo "found (replay one with build/fuzz/bin/$target <file>):"
  echo "$found"
fi
exit "$status"
