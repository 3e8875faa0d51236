#!/usr/bin/env bash
# Runs clang-tidy (the project's curated checks, .clang-tidy) over the sources
# a build compiles, with that build's flags; any finding fails the run.
#   scripts/tidy.sh [--preset P] [FOLDER...]  every source, or those of the folders
#   scripts/tidy.sh [--preset P] --changed    the units that compile a file changed
#       since the merge base with main (committed, staged, edited or new); when
#       nothing changed (a clone of main), those of the last commit (for a merge,
#       its whole branch); every source when there is neither main nor a parent,
#       or when .clang-tidy changed
# P is the configure preset whose build is used (debug unless given).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
preset=debug
if [[ ${1:-} == --preset ]]; then
  preset=$2
  shift 2
fi
build=build/$preset

# clang-tidy over the units read from stdin (NUL-separated); the counts of
# warnings it suppressed are left out of the output.
tidy() {
  xargs -0 -r -n 8 -P "$(nproc)" clang-tidy -p "$build" --quiet 2>&1 |
    { grep -v -E '^[0-9]+ warnings? generated\.$' || true; }
}

# The tree's sources in the build's compile commands (under the given folders,
# if any), relative to the root.
sources() {
  [[ -f $build/compile_commands.json ]] || cmake --preset "$preset" >/dev/null
  sed -n "s|^  \"file\": \"$root/\(.*\)\",*$|\1|p" "$build/compile_commands.json" |
    grep -v '^build/' | sort -u | {
    if (($#)); then grep -E "^($(IFS='|'; echo "$*"))/" || true; else cat; fi
  } | tr '\n' '\0'
}

# Files changed since the merge base with main, or by the last commit when
# nothing has, one per line from the root; nothing when neither is known.
changed_files() {
  local ref base files
  for ref in main origin/main; do
    base=$(git merge-base HEAD "$ref" 2>/dev/null) || continue
    files=$({ git diff --name-only --diff-filter=d "$base"; git ls-files --others --exclude-standard; })
    if [[ -z $files ]]; then
      files=$(git diff --name-only --diff-filter=d HEAD^1 HEAD 2>/dev/null) || files=
    fi
    [[ -n $files ]] && sort -u <<<"$files"
    return 0
  done
}

# The built units whose source or included headers are among the files listed
# in $1, from the build's recorded dependencies (paths relative to the build
# folder or absolute); each unit's first dependency is its source.
units_using() {
  ninja -C "$build" -t deps | awk -v root="$root/" -v build="$build/" '
    function from_root(path) {
      if (index(path, root) == 1) return substr(path, length(root) + 1)
      if (sub(/^\.\.\/\.\.\//, "", path)) return path
      return build path
    }
    FNR == NR { changed[$0] = 1; next }
    /^[^ ]/ { source = ""; next }
    /^    / {
      dep = from_root(substr($0, 5))
      if (source == "") source = dep
      if (dep in changed) used[source] = 1
    }
    END { for (s in used) printf "%s%c", s, 0 }' "$1" -
}

if [[ ${1:-} == --changed ]]; then
  list=$(mktemp)
  trap 'rm -f "$list"' EXIT
  changed_files >"$list"
  if [[ -s $list ]] && ! grep -qxF .clang-tidy "$list"; then
    echo "tidy: the units that use $(wc -l <"$list") changed files"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    units_using "$list" | tidy
    exit
  fi
  echo "tidy: every source (no change to compare, or the checks changed)"
  shift
fi
sources "$@" | tidy
