#!/usr/bin/env bash
# Stress check of command-line batch runs: RUNS runs of the program, JOBS at a
# time, over every drawing, plot and point file of testdata/corpus and broken
# copies of some of them (cut in half, bytes overwritten), saving PNG images
# or PDF files, each run with a private user folder or one folder shared by
# all, beside a window of the program left open in the shared folder.
# Every run must end within LIMIT seconds with exit code 0 or 1 (0 for every
# good input), and give what the same run gives alone: the same exit code
# and, when it wrote one, the same picture (a PDF compared as the pages
# poppler draws of it). A run that does not end is stopped after gdb (where
# installed) has written the stacks of its threads to the report.
# Usage: bench/batch_stress.sh PROGRAM [RUNS] [JOBS]   (defaults 2000 and 16)
# Environment: LIMIT (30 seconds), SEED (1), KEEP=1 keeps the work folder.
# Exit code 0 when every run held, 1 otherwise; the last line says how many.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(readlink -f "${1:?usage: batch_stress.sh PROGRAM [RUNS] [JOBS]}")"
runs="${2:-2000}"
jobs="${3:-16}"
limit="${LIMIT:-30}"
seed="${SEED:-1}"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }

tmp="$(mktemp -d)"
window_pid=""
cleanup() {
  [ -n "$window_pid" ] && kill -9 "$window_pid" 2>/dev/null
  if [ "${KEEP:-0}" = 1 ]; then echo "kept $tmp"; else rm -rf "$tmp"; fi
}
trap cleanup EXIT
mkdir -p "$tmp/in" "$tmp/out" "$tmp/shared" "$tmp/runs"

# ---- The inputs: the corpus, and broken copies of a few of its files ----
good=()
for f in "$here"/testdata/corpus/dwg/* "$here"/testdata/corpus/dxf/*.dxf "$here"/testdata/corpus/dxf/*.DXF \
         "$here"/testdata/corpus/hpgl/*; do
  [ -f "$f" ] || continue
  good+=("$f")
done
# Point files: a spiral of points as XYZ and as CSV with a header.
python3 - "$tmp/in" <<'EOF'
import math, sys
with open(sys.argv[1] + "/spiral.xyz", "w") as xyz, open(sys.argv[1] + "/spiral.csv", "w") as csv:
    csv.write("x,y,z\n")
    for i in range(500):
        a = i * 0.1
        line = "%.3f,%.3f,%.3f\n" % (a * math.cos(a), a * math.sin(a), i * 0.01)
        xyz.write(line)
        csv.write(line)
EOF
good+=("$tmp/in/spiral.xyz" "$tmp/in/spiral.csv")
# Pictures referred to by drawings lie beside them.
cp "$here"/testdata/corpus/dxf/*.jpg "$here"/testdata/corpus/dxf/*.png "$tmp/in/" 2>/dev/null
broken=()
i=0
for f in "${good[@]}"; do
  i=$((i + 1))
  [ $((i % 3)) -eq 0 ] || continue
  base="$(basename "$f")"
  size=$(stat -c %s "$f")
  head -c $((size / 2)) "$f" >"$tmp/in/cut_$base"
  broken+=("$tmp/in/cut_$base")
  python3 - "$f" "$tmp/in/flip_$base" "$seed" <<'EOF'
import random, sys
data = bytearray(open(sys.argv[1], 'rb').read())
rng = random.Random(int(sys.argv[3]) * 7919 + len(data))
for _ in range(max(1, len(data) // 2000)):
    data[rng.randrange(len(data))] = rng.randrange(256)
open(sys.argv[2], 'wb').write(bytes(data))
EOF
  broken+=("$tmp/in/flip_$base")
done

# ---- The runs: (input, output kind, user folder) ----
# A case is "INPUT|png or pdf|private or shared|good or broken".
cases=()
n=0
for f in "${good[@]}"; do
  n=$((n + 1))
  kind=png; [ $((n % 4)) -eq 0 ] && kind=pdf
  home=private; [ $((n % 2)) -eq 0 ] && home=shared
  cases+=("$f|$kind|$home|good")
done
for f in "${broken[@]}"; do
  n=$((n + 1))
  kind=png; [ $((n % 5)) -eq 0 ] && kind=pdf
  home=private; [ $((n % 2)) -eq 0 ] && home=shared
  cases+=("$f|$kind|$home|broken")
done

# One run: writes "exit CODE", the output's fingerprint and, for a run that
# did not end, the stacks, into REPORT.
run_one() {
  local one_case="$1" report="$2" dir="$3"
  IFS='|' read -r input kind home quality <<<"$one_case"
  mkdir -p "$dir"
  local user="$dir/home"
  [ "$home" = shared ] && user="$tmp/shared"
  mkdir -p "$user"
  local out="$dir/out.$kind"
  local args=(/h /ne)
  if [ "$kind" = png ]; then args+=(/s=png /sz=400x300 "/out=$out"); else args+=(/pdf "/out=$out"); fi
  (
    cd "$dir" || exit 2
    HOME="$user" XDG_DATA_HOME="$user/data" XDG_CONFIG_HOME="$user/config" QT_QPA_PLATFORM=offscreen \
      ASAN_OPTIONS=detect_leaks=0 exec "$program" "${args[@]}" "$input" >"$dir/stdout" 2>"$dir/stderr" </dev/null
  ) &
  local pid=$! waited=0 code
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge $((limit * 10)) ]; then
      {
        echo "HUNG after ${limit}s: $one_case"
        if command -v gdb >/dev/null; then
          local child
          child="$(pgrep -P "$pid" | head -1)"
          gdb -batch -p "${child:-$pid}" -ex 'thread apply all bt' 2>&1 | grep -E '^(#|Thread)' | head -80
        fi
      } >"$report.hang"
      kill -9 "$pid" 2>/dev/null
      pkill -9 -P "$pid" 2>/dev/null
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid"
  code=$?
  local print="none"
  if [ -s "$out" ]; then
    if [ "$kind" = pdf ]; then
      print="$(pdftoppm -r 10 -png "$out" 2>/dev/null | sha1sum | cut -c1-16)"
    else
      print="$(sha1sum <"$out" | cut -c1-16)"
    fi
  fi
  echo "exit $code $print" >"$report"
}
export -f run_one
export tmp program limit

# A window of the program, open in the shared user folder the whole time.
mkdir -p "$tmp/shared/window"
(
  cd "$tmp/shared/window" || exit 2
  HOME="$tmp/shared" XDG_DATA_HOME="$tmp/shared/data" XDG_CONFIG_HOME="$tmp/shared/config" \
    QT_QPA_PLATFORM=offscreen exec "$program" /x /ne "${good[0]}" >/dev/null 2>&1 </dev/null
) &
window_pid=$!
disown "$window_pid" 2>/dev/null
sleep 2

# Each case alone, one after the other: what its runs in the crowd must give.
s=0
for one_case in "${cases[@]}"; do
  s=$((s + 1))
  run_one "$one_case" "$tmp/runs/alone_$s" "$tmp/out/alone_$s"
done

# The crowd: RUNS runs over the cases in a shuffled order, JOBS at a time.
python3 - "${#cases[@]}" "$runs" "$seed" >"$tmp/order" <<'EOF'
import random, sys
count, runs, seed = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)
order = [1 + i % count for i in range(runs)]
rng.shuffle(order)
for r, s in enumerate(order, 1):
    print(r, s)
EOF
printf '%s\n' "${cases[@]}" >"$tmp/cases"
export -f run_one
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 bash -c 'one_case="$(sed -n "${1}p" "$tmp/cases")"; run_one "$one_case" "$tmp/runs/crowd_$0" "$tmp/out/crowd_$0"' \
  <"$tmp/order"

# ---- The verdict ----
failed=0
while read -r r s; do
  one_case="$(sed -n "${s}p" "$tmp/cases")"
  quality="${one_case##*|}"
  alone="$(cat "$tmp/runs/alone_$s" 2>/dev/null)"
  crowd="$(cat "$tmp/runs/crowd_$r" 2>/dev/null)"
  code="$(echo "$crowd" | cut -d' ' -f2)"
  why=""
  if [ -f "$tmp/runs/crowd_$r.hang" ]; then why="did not end"; cat "$tmp/runs/crowd_$r.hang"
  elif [ "$code" != 0 ] && [ "$code" != 1 ]; then why="exit code $code"
  elif [ "$quality" = good ] && [ "$code" != 0 ]; then why="a good input ended with $code"
  elif [ "$crowd" != "$alone" ]; then why="gave '$crowd' where alone it gave '$alone'"
  fi
  if [ -n "$why" ]; then
    failed=$((failed + 1))
    echo "run $r ($one_case): $why"
    head -3 "$tmp/out/crowd_$r/stderr" 2>/dev/null | sed 's/^/    /'
  fi
done <"$tmp/order"
for s in $(seq 1 "${#cases[@]}"); do
  if [ -f "$tmp/runs/alone_$s.hang" ]; then
    failed=$((failed + 1))
    cat "$tmp/runs/alone_$s.hang"
  fi
done
echo "$((runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
