#!/usr/bin/env bash
# Runs the speed benchmarks on a release build, each beside its bare
# baseline, pinned to one core (BENCH_CORE, default 0), and prints their
# figures with the ratios. Not a test: the figures depend on the machine and
# its load (each benchmark takes its runs in turns with its baseline, so that
# a change of load weighs on both).
#
#   scripts/bench.sh [startup] [open] [addresses] [pdf] [small] [scans] [print]
#                                                         (default: all)
#
# startup    the application's start to its first paint, opening packages
#            of 1,000 and 100,000 mails beside an empty start, with the
#            longest time the UI thread handled no event and the peak memory
# open       package open beside a bare SQLite read of the same rows
# addresses  the address list from area texts beside a bare vector, and a
#            list file of 10,000 rows read in each encoding beside a bare read
# pdf        page drawing (the renderer processes included), printing once and
#            as a run of mails does, and area text beside poppler alone
# small      small pages drawn at 96 and 300 dpi, at 96 dpi into a page buffer
#            of a view's own for each page (made, filled white, drawn and
#            let go as a view does), so from 96 dpi on, one dpi finer each
#            page (each buffer of a new size, as zoom steps make), and their
#            area text beside
#            poppler alone, the wall time a page takes (best and median), on
#            one core and on two (BENCH_CORES, default BENCH_CORE and the next)
# scans      print jobs of scanned pages (a 50-page file at 300 dpi, a page at
#            600 dpi) and of pages of two files whose pictures share an object
#            number, on the PDF driver's printer beside poppler alone: the
#            wall time of the job and the size of its file (best of
#            BENCH_RUNS runs, 2 unless told)
# print      a package of mails printed through the platform on the PDF
#            driver's printer, a virtual family printer and a CUPS queue,
#            pinned to one core and to two (BENCH_CORES, as small does),
#            beside poppler's drawing for print with the address blocks
#            drawn by pango: wall time, pages per minute, processor time
#            (and of it the printing process's own) and output size;
#            1,000 mails of letters with a shared picture, the same with
#            envelopes that carry no marks, 200 mails of letters with a
#            translucent disc and a picture of their own, 200 mails of
#            letters whose address blocks are Japanese in a Japanese face
#            (BENCH_PRINT_MAILS=N prints N mails of each instead)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${BENCH_JOBS:-2}" --target vqdlib_bench pdfviewer_bench \
  fennoc_addresslist_bench fennoc_startup_bench pdfviewer_print_bench piececore_print_bench \
  >/dev/null
bin=build/release/bin
pin=(taskset -c "${BENCH_CORE:-0}")
# The two cores of the benchmarks run on two: BENCH_CORES, else BENCH_CORE and the next.
one=${BENCH_CORE:-0}
two=${BENCH_CORES:-$one,$((one + 1))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=${BENCH_RUNS:-5}

selected=("$@")
# Whether a benchmark was asked for (all when none was named).
all() {
  [[ ${#selected[@]} -eq 0 ]] && return 0
  local w
  for w in "${selected[@]}"; do [[ $w == "$1" ]] && return 0; done
  return 1
}

sample() {
  [[ -f $work/sample.pdf ]] || "$bin/pdfviewer_bench" --sample "$work/sample.pdf"
}

# The best start in ms of one run of the start-up benchmark (empty or a
# package), its peak memory in MB and the longest UI-thread block in ms.
start_once() {
  local out
  if [[ -z ${DISPLAY:-} ]]; then
    out=$(xvfb-run -a -s "-screen 0 1600x900x24" "${pin[@]}" "$bin/fennoc_startup_bench" 1 "$@")
  else
    out=$("${pin[@]}" "$bin/fennoc_startup_bench" 1 "$@")
  fi
  sed -E 's/.*min ([0-9]+) ms.*peak ([0-9]+) MB.*most min ([0-9]+) ms.*/\1 \2 \3/' <<<"$out"
}

if all startup; then
  sample
  for mails in 1000 100000; do
    "$bin/vqdlib_bench" write "$mails" "$work/sample.pdf" "$work/m$mails.vqd"
  done
  declare -A best=() peak=() block=()
  for ((run = 0; run < runs; ++run)); do
    for what in empty 1000 100000; do
      if [[ $what == empty ]]; then read -r ms mb blocked < <(start_once); else
        read -r ms mb blocked < <(start_once "$work/m$what.vqd"); fi
      if [[ -z ${best[$what]:-} || $ms -lt ${best[$what]} ]]; then best[$what]=$ms; fi
      if [[ -z ${block[$what]:-} || $blocked -lt ${block[$what]} ]]; then block[$what]=$blocked; fi
      peak[$what]=$mb
    done
  done
  echo "start-up to first paint, best of $runs (ms; peak MB; longest UI-thread block ms);" \
    "ratios to the empty start"
  for what in empty 1000 100000; do
    awk -v w="$what" -v ms="${best[$what]}" -v mb="${peak[$what]}" -v base="${best[empty]}" \
      -v bl="${block[$what]}" -v blbase="${block[empty]}" -v mbbase="${peak[empty]}" \
      'BEGIN { printf "%8s mails | %6d ms %6d MB %6d ms | %5.2f %5.2f %5.2f\n", w, ms, mb, bl,
               ms / base, mb / mbbase, bl / (blbase > 0 ? blbase : 1) }'
  done
fi

if all open; then
  echo "package open beside a bare SQLite read"
  "${pin[@]}" "$bin/vqdlib_bench"
fi

if all addresses; then
  echo "address list from area texts beside a bare vector; list files beside a bare read"
  "${pin[@]}" "$bin/fennoc_addresslist_bench"
fi

if all pdf; then
  sample
  echo "PDF viewer library beside poppler alone (processor time)"
  "${pin[@]}" "$bin/pdfviewer_bench" "$work/sample.pdf"
fi

if all small; then
  echo "small pages beside poppler alone, one core ($one)"
  "${pin[@]}" "$bin/pdfviewer_bench" --small
  echo "small pages beside poppler alone, two cores ($two)"
  taskset -c "$two" "$bin/pdfviewer_bench" --small
fi

if all scans; then
  "${pin[@]}" "$bin/pdfviewer_print_bench" "${BENCH_RUNS:-2}"
fi

if all print; then
  echo "printing a package beside poppler's drawing for print (wall time, best and median of" \
    "${BENCH_PRINT_RUNS:-3} rounds in turns)"
  for cores in "$one" "$two"; do
    echo "cores $cores"
    for load in letters bare discs japanese; do
      for printer in pdf family queue; do
        taskset -c "$cores" "$bin/piececore_print_bench" "$load" "$printer" \
          "${BENCH_PRINT_MAILS:-0}" "${BENCH_PRINT_RUNS:-3}"
      done
    done
  done
fi
