#!/usr/bin/env bash
# Stress check of command-line batch runs: RUNS runs of the program, JOBS at a
# time, over every drawing, plot and point file of testdata/corpus and broken
# copies of some of them (cut in half, bytes overwritten), saving PNG images
# or PDF files, each run with a private user folder or one folder shared by
# all, beside a window of the program left open in the shared folder.
# Every run must end within LIMIT seconds with exit code 0 for a good input
# and 1 for a copy cut short (cut inside a record, a command or a line, so
# that what follows is lost), and give what the same run gives alone: the
# same exit code and, when it wrote one, the same picture (a PDF compared as
# the pages poppler draws of it). A copy with bytes overwritten at random
# ends with 1 where the bytes no longer read as the format, and may end with
# 0 where they still do (a digit for a digit in a coordinate, a letter in a
# text): such copies are listed with their changed bytes, not failed. A run
# that does not end is stopped after gdb (where installed) has written the
# stacks of its threads and the machine's load to the report.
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
  # Cut near the middle: a drawing anywhere (inside a section or the object
  # data); a plot after the first letter of a command's mnemonic; a point
  # file just after the first separator of a line, which then holds one
  # number. Each loses what follows, and the cut shows.
  python3 - "$f" "$tmp/in/cut_$base" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
cut = len(data) // 2
name = sys.argv[1].lower()
if name.endswith('.plt'):
    while cut + 1 < len(data) and not (data[cut - 1] == 59 and 65 <= data[cut] <= 90):
        cut += 1
    cut += 1
elif name.endswith(('.xyz', '.csv')):
    cut = data.index(b'\n', cut) + 1
    while data[cut] not in b', ;\t':
        cut += 1
    cut += 1
open(sys.argv[2], 'wb').write(data[:cut])
EOF
  broken+=("$tmp/in/cut_$base")
  python3 - "$f" "$tmp/in/flip_$base" "$seed" <<'EOF'
import random, sys
data = bytearray(open(sys.argv[1], 'rb').read())
rng = random.Random(int(sys.argv[3]) * 7919 + len(data))
with open(sys.argv[2] + '.changes', 'w') as changes:
    for _ in range(max(1, len(data) // 2000)):
        at, value = rng.randrange(len(data)), rng.randrange(256)
        changes.write('byte %d: %r -> %r\n' % (at, bytes([data[at]]), bytes([value])))
        data[at] = value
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
  quality=cut; [[ "$(basename "$f")" == flip_* ]] && quality=flip
  cases+=("$f|$kind|$home|$quality")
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
  local pid=$! waited=0 code began
  began=$(date +%s.%N)
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge $((limit * 10)) ]; then
      {
        echo "HUNG after ${limit}s: $one_case (load $(cut -d' ' -f1-3 /proc/loadavg))"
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
  echo "$(date +%s.%N) $began" | awk '{ printf "%.2f\n", $1 - $2 }' >"$report.seconds"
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
# In one pass (a process per run would take as long as the runs on a busy
# machine).
python3 - "$tmp" <<'EOF'
import collections, os, sys
tmp = sys.argv[1]
cases = [line.rstrip('\n') for line in open(tmp + '/cases')]
order = [tuple(map(int, line.split())) for line in open(tmp + '/order')]

def read(name):
    try:
        return open(os.path.join(tmp, 'runs', name)).read().strip()
    except OSError:
        return ''

def error_lines(folder):
    try:
        return open(os.path.join(tmp, 'out', folder, 'stderr'), errors='replace').read().splitlines()[:3]
    except OSError:
        return []

failed, exits, seconds = 0, collections.Counter(), []
for r, s in order:
    one_case = cases[s - 1]
    quality = one_case.rsplit('|', 1)[1]
    alone, crowd = read('alone_%d' % s), read('crowd_%d' % r)
    code = crowd.split()[1] if len(crowd.split()) > 1 else ''
    if read('crowd_%d.seconds' % r):
        seconds.append(float(read('crowd_%d.seconds' % r)))
    why = ''
    if read('crowd_%d.hang' % r):
        why = 'did not end'
        print(read('crowd_%d.hang' % r))
    elif code not in ('0', '1'):
        why = 'exit code ' + code
    elif quality == 'good' and code != '0':
        why = 'a good input ended with ' + code
    elif quality == 'cut' and code != '1':
        why = 'a copy cut short ended with ' + code
    elif crowd != alone:
        why = "gave '%s' where alone it gave '%s'" % (crowd, alone)
    exits[(quality, code)] += 1
    if why:
        failed += 1
        print('run %d (%s): %s' % (r, one_case, why))
        for line in error_lines('crowd_%d' % r):
            print('    ' + line)
for s, one_case in enumerate(cases, 1):
    quality = one_case.rsplit('|', 1)[1]
    alone = read('alone_%d' % s).split()
    code = alone[1] if len(alone) > 1 else ''
    if read('alone_%d.hang' % s):
        failed += 1
        print(read('alone_%d.hang' % s))
    elif quality == 'cut' and code != '1':
        failed += 1
        print('alone (%s): a copy cut short ended with %s' % (one_case, code))
    elif quality == 'flip' and code == '0':
        path = one_case.split('|', 1)[0]
        print('read whole after bytes were overwritten (exit 0): ' + path)
        for line in open(path + '.changes').read().splitlines()[:5]:
            print('    ' + line)
print("exits of the crowd's runs (input, exit code, runs):")
for (quality, code), n in sorted(exits.items()):
    print('  %s %s %d' % (quality, code, n))
if seconds:
    seconds.sort()
    print('crowd runs: median %.1f s, 99th percentile %.1f s, longest %.1f s' %
          (seconds[len(seconds) // 2], seconds[min(len(seconds) - 1, int(len(seconds) * 0.99))], seconds[-1]))
print('load at the end: ' + ' '.join(open('/proc/loadavg').read().split()[:3]))
print('%d passed, %d failed' % (len(order) - failed, failed))
sys.exit(1 if failed else 0)
EOF
