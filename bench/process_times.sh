#!/usr/bin/env bash
# Times the program as a process, start to finish, as a user waits for it:
#  - the image save "vistrane /h /s=png /out=x.png FILE" of the generated
#    100,000-entity drawing (bench/mixed_drawing.h, about 7 MB of R12 DXF), of
#    the largest DWG of testdata/corpus and of the generated drawing of
#    1,000,000 entities (about 69 MB), at the default image size: start to
#    exit, the median of RUNS runs, with the processor time (user and
#    system), the peak memory (maximum resident set) and, where the machine
#    counts them, the instructions the process ran (perf stat);
#  - LibreCAD's "librecad dxf2pdf -a" (the drawing fitted to the page) of the
#    100,000-entity drawing in the same run, where LibreCAD is installed
#    (another program's nearest run of the kind, for comparison);
#  - the same drawing opened with the window shown: start to the first paint
#    of the complete first view, from the time stamps the program writes
#    when VISTRANE_TIMES names a file (runtime/time_stamps.h; "view drawn"
#    ends each whole view drawn on the screen), with the
#    processor time and peak memory until then;
#  - the memory given back: the 1,000,000-entity drawing opened with the
#    window shown, then closed by a second start "vistrane /cl=*" (handed to
#    the running program), the resident size (VmRSS of /proc/PID/status)
#    once the program stamps "closed"; the process is ended after it.
# On a busy machine the processor times are the steadier figures.
# Usage: bench/process_times.sh [BUILD_DIR]   (default build/release: a
# Release build with -DVT_BENCH=ON, targets vistrane, stroke_fonts and
# vt_write_bench_drawing). Environment: RUNS (5), CPU (a core to pin every
# run to with taskset, for one-core figures; none by default), KEEP=1 keeps
# the temporary folder (it holds the images saved), PROGRAM (another program
# file to time, a copy of an earlier build beside the program, say, for
# figures before and after a change taken in one session), LARGE=0 leaves
# the 1,000,000-entity drawing out, OTHERS=0 leaves LibreCAD out.
# Each run has a private home and work folder, as the process tests use.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build/release}" && pwd)"
program="${PROGRAM:-$build/app/vistrane}"
writer="$build/bench/vt_write_bench_drawing"
runs="${RUNS:-5}"
for f in "$program" "$writer"; do
  [ -x "$f" ] || { echo "missing $f (build it first)" >&2; exit 2; }
done
pin=()
[ -n "${CPU:-}" ] && pin=(taskset -c "$CPU")
have_perf=0
perf stat -e instructions -x, -o /dev/stdout true 2>/dev/null | grep -q '^[0-9]' && have_perf=1

tmp="$(mktemp -d)"
cleanup() { [ "${KEEP:-0}" = 1 ] && echo "kept $tmp" || rm -rf "$tmp"; }
trap cleanup EXIT
mkdir -p "$tmp/home/.config/Orbelco" "$tmp/rt" "$tmp/work" "$tmp/out"
chmod 700 "$tmp/rt"
: >"$tmp/work/vistrane.ini"
printf '[9.0]\nLocal=1\nWorkFileDir=%s\n' "$tmp/work" >"$tmp/home/.config/Orbelco/Vistrane.conf"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
export XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen
unset VISTRANE_TIMES

mixed="$tmp/g100k.dxf"
"$writer" "$mixed"
large="$tmp/g1m.dxf"
[ "${LARGE:-1}" = 1 ] && "$writer" "$large" 1000000
librecad=""
[ "${OTHERS:-1}" = 1 ] && librecad="$(command -v librecad || true)"
dwg="$(ls -S "$here"/testdata/corpus/dwg/*.dwg | head -1)"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Image saves: wall seconds, peak kB and instructions of each run.
time_save() {
  local name="$1" file="$2"
  time_command "$name" "$tmp/out/x.png" "$program" /h /s=png "/out=$tmp/out/x.png" "$file"
}

# Any command that writes the file OUTPUT: the same figures.
time_command() {
  local name="$1" output="$2" i
  shift 2
  : >"$tmp/save.txt"
  for ((i = 1; i <= runs; i++)); do
    rm -f "$output"
    local cmd=("${pin[@]}" "$@")
    local instructions=0
    if [ "$have_perf" = 1 ]; then
      perf stat -e instructions -x, -o "$tmp/perf.txt" /usr/bin/time -f "%e %U %S %M" -o "$tmp/time.txt" \
        "${cmd[@]}" >/dev/null 2>&1 || { echo "$name: the run failed" >&2; return 1; }
      instructions="$(awk -F, '/instructions/ { print $1 }' "$tmp/perf.txt")"
    else
      /usr/bin/time -f "%e %U %S %M" -o "$tmp/time.txt" "${cmd[@]}" >/dev/null 2>&1 ||
        { echo "$name: the run failed" >&2; return 1; }
    fi
    [ -s "$output" ] || { echo "$name: no output written" >&2; return 1; }
    echo "$(cat "$tmp/time.txt") $instructions" >>"$tmp/save.txt"
  done
  local instructions="n/a"
  [ "$have_perf" = 1 ] && instructions="$(awk '{ print $5 / 1e9 }' "$tmp/save.txt" | median) G"
  printf '%-40s %6.2f s wall  %6.2f s processor  %5.0f MB  instructions %s  (median of %d; wall: %s s)\n' "$name" \
    "$(awk '{ print $1 }' "$tmp/save.txt" | median)" "$(awk '{ print $2 + $3 }' "$tmp/save.txt" | median)" \
    "$(awk '{ print $4 / 1024 }' "$tmp/save.txt" | median)" "$instructions" "$runs" \
    "$(awk '{ printf "%s ", $1 }' "$tmp/save.txt")"
}

# Window shown: seconds from the start to the first paint after the open,
# and the peak memory then.
time_view() {
  local name="$1" file="$2" i
  : >"$tmp/view.txt"
  for ((i = 1; i <= runs; i++)); do
    rm -f "$tmp/stamps.txt"
    local start
    start="$(date +%s.%N)"
    VISTRANE_TIMES="$tmp/stamps.txt" "${pin[@]}" "$program" "$file" >/dev/null 2>&1 &
    local pid=$! shown="" waited=0
    while [ -z "$shown" ] && [ "$waited" -lt 1200 ]; do
      sleep 0.05
      waited=$((waited + 1))
      # The first paint after the first whole view was drawn; the drawing's
      # time itself when no paint follows within two seconds (the window
      # had shown the view already as it was drawn).
      shown="$(awk -v now="$(date +%s.%N)" '$3 == "view" && $4 == "drawn" && !drawn { drawn = $1 }
        drawn && $3 == "painted" { print $1; exit }
        END { if (drawn && now - drawn > 2) print drawn }' "$tmp/stamps.txt" 2>/dev/null | head -1 || true)"
      kill -0 "$pid" 2>/dev/null || break
    done
    local peak ticks
    peak="$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)"
    ticks="$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat" 2>/dev/null || echo 0)"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$shown" ] || { echo "$name: no complete view was shown" >&2; return 1; }
    echo "$(awk -v a="$start" -v b="$shown" 'BEGIN { print b - a }') $((ticks)) $peak" >>"$tmp/view.txt"
  done
  local hz
  hz="$(getconf CLK_TCK)"
  printf '%-40s %6.2f s wall  %6.2f s processor  %5.0f MB  (median of %d; wall: %s s)\n' "$name" \
    "$(awk '{ print $1 }' "$tmp/view.txt" | median)" "$(awk -v hz="$hz" '{ print $2 / hz }' "$tmp/view.txt" | median)" \
    "$(awk '{ print $3 / 1024 }' "$tmp/view.txt" | median)" "$runs" "$(awk '{ printf "%.2f ", $1 }' "$tmp/view.txt")"
}

# Memory given back: the resident size once every drawing is closed.
memory_after_close() {
  local name="$1" file="$2" i
  : >"$tmp/close.txt"
  for ((i = 1; i <= runs; i++)); do
    rm -f "$tmp/stamps.txt"
    VISTRANE_TIMES="$tmp/stamps.txt" "${pin[@]}" "$program" "$file" >/dev/null 2>&1 &
    local pid=$! waited=0 asked=0 closed=""
    while [ -z "$closed" ] && [ "$waited" -lt 2400 ]; do
      sleep 0.05
      waited=$((waited + 1))
      kill -0 "$pid" 2>/dev/null || break
      if [ "$asked" = 0 ] && grep -q " view drawn$" "$tmp/stamps.txt" 2>/dev/null && grep -q " opened$" "$tmp/stamps.txt"; then
        "$program" "/cl=*" >/dev/null 2>&1 || true
        asked=1
      fi
      [ "$asked" = 1 ] && grep -q " closed$" "$tmp/stamps.txt" && closed=1
    done
    local peak=0 rss=0
    if [ -n "$closed" ]; then
      sleep 0.2
      peak="$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)"
      rss="$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$closed" ] || { echo "$name: the drawing was not closed" >&2; return 1; }
    echo "$peak $rss" >>"$tmp/close.txt"
  done
  printf '%-40s %5.0f MB resident after closing, %5.0f MB peak before  (median of %d)\n' "$name" \
    "$(awk '{ print $2 / 1024 }' "$tmp/close.txt" | median)" "$(awk '{ print $1 / 1024 }' "$tmp/close.txt" | median)" \
    "$runs"
}

echo "program: $program${CPU:+ (pinned to core $CPU)}"
time_save "image save, 100,000 entities" "$mixed"
if [ -n "$librecad" ]; then
  # Its -o takes no value in LibreCAD 2.2: the PDF goes to the folder -t names.
  time_command "librecad dxf2pdf -a, 100,000 entities" "$tmp/out/g100k.pdf" "$librecad" dxf2pdf -a -t "$tmp/out" "$mixed"
fi
time_save "image save, $(basename "$dwg")" "$dwg"
[ "${LARGE:-1}" = 1 ] && time_save "image save, 1,000,000 entities" "$large"
time_view "first view, 100,000 entities" "$mixed"
[ "${LARGE:-1}" = 1 ] && memory_after_close "1,000,000 entities closed" "$large"
exit 0
