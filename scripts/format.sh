#!/usr/bin/env bash
# Formats every C and C++ file of the tree (tracked or new, not ignored) with
# the repository's .clang-format. With --check it changes nothing and fails
# when a file differs from its formatted form.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
if [[ ${1:-} == --check ]]; then
  mode=(--dry-run --Werror)
fi
files=()
while IFS= read -r -d '' file; do
  [[ -f $file ]] && files+=("$file")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
if ! clang-format "${mode[@]}" "${files[@]}"; then
  echo "clang-format: files above are not formatted; scripts/format.sh formats them" >&2
  exit 1
fi
