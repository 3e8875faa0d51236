#!/usr/bin/env bash
# Runs clang-tidy (the project's curated checks, .clang-tidy) over the sources
# a build compiles, with that build's flags; any finding fails the run.
#   scripts/tidy.sh [--preset P] [FOLDER...]  every source, or those of the folders
#   scripts/tidy.sh [--preset P] --changed    the units that compile a file changed
#       since the merge base with main (committed, staged, edited or new); when
#       nothing changed (a clone of main), those of the last commit (for a merge,
#       its whole branch); every source when there is neither main nor a parent,
#       or when .clang-tidy changed
# P is the configure preset whose build is used (debug unless given). Each
# source is checked alone, also when the build batches sources into unity
# units, so a source that does not compile alone fails here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
preset=debug
if [[ ${1:-} == --preset ]]; then
  preset=$2
  shift 2
fi
build=build/$preset
# The compile commands clang-tidy reads: the build's own, or, when the build
# batches sources into unity units, each source alone with its unit's command.
db=$build

compile_commands() {
  [[ -f $build/compile_commands.json ]] || cmake --preset "$preset" >/dev/null
  if grep -qE '^CMAKE_UNITY_BUILD:[A-Z]+=(ON|TRUE|YES|1)$' "$build/CMakeCache.txt"; then
    db=$build-tidy
    mkdir -p "$db"
    unbatched_commands "$build/compile_commands.json" >"$db/compile_commands.json"
  fi
}

# The compile commands of $1 with each batch (cmake/Batches.cmake) replaced
# by its sources, written as CMake writes them. A batch's sources share its
# command (no source with flags of its own is batched); the flags that only
# batches take are left out.
unbatched_commands() {
  python3 - "$1" "$root" <<'PY'
import json, os, re, sys
unit = re.compile(r"/batches/[^/]+/[0-9]+\.cpp$")
batched_only = re.compile(r" (-Wno-subobject-linkage|-fmacro-prefix-map=\S*|-iquote \S*)(?= )")
root = sys.argv[2]
included = re.compile(r'^#include "(.*)"$')
entries = []
for entry in json.load(open(sys.argv[1])):
    command = batched_only.sub("", entry["command"])
    if not unit.search(entry["file"]):
        entries.append(dict(entry, command=command))
        continue
    with open(entry["file"]) as batch:
        for line in batch:
            source = included.match(line.strip())
            if source:
                path = os.path.join(root, source.group(1))
                entries.append({"directory": entry["directory"],
                                "command": command.replace(entry["file"], path),
                                "file": path})
print("[")
print(",\n".join("{\n" + ",\n".join(f'  "{key}": {json.dumps(value, ensure_ascii=False)}'
                                      for key, value in entry.items()) + "\n}" for entry in entries))
print("]")
PY
}

# clang-tidy over the units read from stdin (NUL-separated); the counts of
# warnings it suppressed are left out of the output.
tidy() {
  xargs -0 -r -n 8 -P "$(nproc)" clang-tidy -p "$db" --quiet 2>&1 |
    { grep -v -E '^[0-9]+ warnings? generated\.$' || true; }
}

# The tree's sources in the compile commands (under the given folders, if
# any), relative to the root.
sources() {
  sed -n "s|^  \"file\": \"$root/\(.*\)\",*$|\1|p" "$db/compile_commands.json" |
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
# folder or absolute); each unit's first dependency is its source. Of a unity
# unit that uses a changed file, its sources that use one themselves.
units_using() {
  local batched
  batched=$(mktemp)
  ninja -C "$build" -t deps | awk -v root="$root/" -v build="$build/" -v batched="$batched" '
    function from_root(path) {
      if (index(path, root) == 1) return substr(path, length(root) + 1)
      if (sub(/^\.\.\/\.\.\//, "", path)) return path
      return build path
    }
    function close_unit() {
      if (!hit) return
      if (!unity) used[source] = 1
      else for (s in parts) if (s in changed) used[s] = 1; else print s > batched
    }
    FNR == NR { changed[$0] = 1; next }
    /^[^ ]/ { close_unit(); source = ""; hit = 0; unity = 0; delete parts; next }
    /^    / {
      dep = from_root(substr($0, 5))
      if (source == "") { source = dep; unity = dep ~ /^build\/.*\/batches\/[^\/]+\/[0-9]+\.cpp$/ }
      if (unity && dep ~ /\.(c|cc|cpp)$/ && dep !~ /^build\//) parts[dep] = 1
      if (dep in changed) hit = 1
    }
    END { close_unit(); for (s in used) printf "%s%c", s, 0 }' "$1" -
  sources_using "$1" "$batched"
  rm -f "$batched"
}

# Of the sources listed in $2, those that include a file listed in $1, by the
# dependencies clang-scan-deps finds with the compile commands.
sources_using() {
  local part
  part=$(mktemp)
  python3 - "$db/compile_commands.json" "$root" "$2" >"$part" <<'PY'
import json, sys
wanted = {line.strip() for line in open(sys.argv[3]) if line.strip()}
entries = json.load(open(sys.argv[1]))
root = sys.argv[2] + "/"
json.dump([e for e in entries if e["file"].removeprefix(root) in wanted], sys.stdout)
PY
  if [[ $(head -c 2 "$part") != "[]" ]]; then
    clang-scan-deps-14 -compilation-database="$part" -format=make -j "$(nproc)" 2>/dev/null |
      awk -v root="$root/" '
        FNR == NR { changed[$0] = 1; next }
        {
          for (i = 1; i <= NF; i++) {
            field = $i
            if (field == "\\") continue
            if (field ~ /:$/) { source = ""; first = 1; continue }
            if (index(field, root) == 1) field = substr(field, length(root) + 1)
            if (first) { source = field; first = 0 }
            if (source != "" && field in changed) used[source] = 1
          }
        }
        END { for (s in used) printf "%s%c", s, 0 }' "$1" -
  fi
  rm -f "$part"
}

if [[ ${1:-} == --changed ]]; then
  list=$(mktemp)
  trap 'rm -f "$list"' EXIT
  changed_files >"$list"
  if [[ -s $list ]] && ! grep -qxF .clang-tidy "$list"; then
    echo "tidy: the units that use $(wc -l <"$list") changed files"
    # A configured build reconfigures itself when a list file changed.
    if [[ ! -f $build/build.ninja || CMakePresets.json -nt $build/CMakeCache.txt ]]; then
      cmake --preset "$preset" >/dev/null
    fi
    cmake --build --preset "$preset"
    compile_commands
    units_using "$list" | tidy
    exit
  fi
  echo "tidy: every source (no change to compare, or the checks changed)"
  shift
fi
compile_commands
sources "$@" | tidy
