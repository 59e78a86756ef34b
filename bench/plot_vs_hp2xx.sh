#!/usr/bin/env bash
# Times the program beside hp2xx on big generated plots, both as whole
# processes (/usr/bin/time: wall and processor time, peak memory; medians):
#   long.plt  about 50 MB of long random strokes with 8 pens, circles and
#             labels, saved by hp2xx as a PNG of 1000 x 750 mm at 60 dpi (about
#             2360 x 1770 pixels) and by the program as
#             a PNG of the same pixel size;
#   million.plt  one PD of 1,000,000 random points, the same way.
# The runs take turns (the program, the program of BEFORE_BUILD when given,
# hp2xx; one of each first that is not counted), so a drift of the
# machine's speed falls on all of them; the ratios are taken run by run.
# The program draws its lines one pixel wide there, as hp2xx does at that
# resolution (the image's least line width, MinPix, set to 1); the long
# strokes are timed once more at the default least width of two pixels.
# With a before build, the two builds' PNGs are compared pixel for pixel
# (vt_compare_images of BUILD_DIR). One more run of each gives the time
# stamps of the program's own steps
# (reading the plot into the drawing, the image). The reading alone is
# vt_bench_plot_open's interpreter figure, run here when it is built.
# Usage: [BEFORE_BUILD=DIR] bench/plot_vs_hp2xx.sh [BUILD_DIR] [RUNS]
# BUILD_DIR is build/release by default (target vistrane); RUNS 3.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build/release}" && pwd)"
runs="${2:-3}"
program="$build/app/vistrane"
[ -x "$program" ] || { echo "missing $program (build it first)" >&2; exit 2; }
command -v hp2xx >/dev/null || { echo "hp2xx is not installed" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (package time)" >&2; exit 2; }
before=""
if [ -n "${BEFORE_BUILD:-}" ]; then
  before="$(cd "$BEFORE_BUILD" && pwd)/app/vistrane"
  [ -x "$before" ] || { echo "missing $before" >&2; exit 2; }
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/.config/Orbelco" "$tmp/rt" "$tmp/work"
chmod 700 "$tmp/rt"
# The least line width of image saves, in the work folder given and in the
# one a run settles on (the user's data folder, which it writes back).
least_width() {
  for folder in "$tmp/work" "$tmp/home/.local/share/Orbelco/VT9.0"; do
    mkdir -p "$folder"
    printf '[SaveImageCmd]\nMinPix=%d\n' "$1" >"$folder/vistrane.ini"
  done
}
least_width 1
printf '[9.0]\nLocal=1\nWorkFileDir=%s\n' "$tmp/work" >"$tmp/home/.config/Orbelco/Vistrane.conf"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
export XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen
unset VISTRANE_TIMES

python3 - "$tmp" <<'EOF'
import random, sys
tmp = sys.argv[1]
r = random.Random(134)
with open(tmp + "/long.plt", "w") as out:
    out.write("IN;SC;DT*,1;SI0.3,0.4;")
    size = 0
    k = 0
    while size < 50 * 1000 * 1000:
        parts = ["SP%d;PU%d,%d;PD" % (k % 8 + 1, r.randrange(40000), r.randrange(30000))]
        parts.append(",".join("%d,%d" % (r.randrange(40000), r.randrange(30000)) for _ in range(200)))
        parts.append(";PU;")
        if k % 10 == 0:
            parts.append("PA%d,%d;CI%d;" % (r.randrange(40000), r.randrange(30000), r.randrange(50, 2000)))
        if k % 25 == 0:
            parts.append("PA%d,%d;LBLabel %d*" % (r.randrange(40000), r.randrange(30000), k))
        text = "".join(parts)
        out.write(text)
        size += len(text)
        k += 1
    out.write("SP0;")
with open(tmp + "/million.plt", "w") as out:
    out.write("IN;SP1;PU0,0;PD")
    out.write(",".join("%d,%d" % (r.randrange(40000), r.randrange(30000)) for _ in range(1000000)))
    out.write(";PU;SP0;")
EOF

# One timed run of a command; round 0 is not counted.
one_run() {
  local round="$1" name="$2"
  shift 2
  /usr/bin/time -f '%e %U %S %M' -o "$tmp/time" "$@" >/dev/null 2>&1 || echo "  $name: exit code $?" >&2
  [ "$round" = 0 ] || tail -n 1 "$tmp/time" >>"$tmp/$name.times"
}
# Medians of each command's runs, and of the ratios of its runs to hp2xx's
# and to the before build's, run by run.
summary() {
  python3 - "$tmp" <<'EOF'
import os, statistics, sys
tmp = sys.argv[1]
runs = {}
for name in ("after", "before", "hp2xx"):
    path = os.path.join(tmp, name + ".times")
    if os.path.exists(path):
        runs[name] = [[float(v) for v in line.split()] for line in open(path) if line.strip()]
def cpu(r): return r[1] + r[2]
for name, rs in runs.items():
    print("  %-6s wall %.2f s, processor %.2f s, peak %.0f MB (medians of %d; wall %.2f-%.2f s)" % (
        name, statistics.median(r[0] for r in rs), statistics.median(cpu(r) for r in rs),
        statistics.median(r[3] for r in rs) / 1024, len(rs), min(r[0] for r in rs), max(r[0] for r in rs)))
for other in ("hp2xx", "before"):
    if other in runs:
        pairs = list(zip(runs["after"], runs[other]))
        print("  after / %s: wall %.2f, processor %.2f (medians of the run-by-run ratios)" % (
            other, statistics.median(a[0] / b[0] for a, b in pairs), statistics.median(cpu(a) / cpu(b) for a, b in pairs)))
EOF
}

for plot in long million; do
  file="$tmp/$plot.plt"
  hp2xx -q -m png -w 1000 -h 750 -d 60 -f "$tmp/$plot-hp2xx.png" "$file" >/dev/null 2>&1
  read -r width height < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" "$tmp/$plot-hp2xx.png")
  echo "== $plot.plt: $(stat -c %s "$file") bytes; hp2xx's PNG ${width} x ${height}"
  rm -f "$tmp"/*.times
  for round in $(seq 0 "$runs"); do
    one_run "$round" after "$program" /h /s=png "/sz=${width}x${height}" "/out=$tmp/$plot-a.png" "$file"
    [ -z "$before" ] ||
      one_run "$round" before "$before" /h /s=png "/sz=${width}x${height}" "/out=$tmp/$plot-c.png" "$file"
    one_run "$round" hp2xx hp2xx -q -m png -w 1000 -h 750 -d 60 -f "$tmp/$plot-b.png" "$file"
  done
  summary
  # The same picture as the before build's, pixel for pixel.
  if [ -n "$before" ] && [ -x "$build/bench/vt_compare_images" ]; then
    if differ="$("$build/bench/vt_compare_images" "$tmp/$plot-c.png" "$tmp/$plot-a.png")"; then
      echo "  after's PNG has the same pixels as before's"
    else
      echo "  after's PNG differs from before's: $differ"
    fi
  fi
  # The program's steps: seconds from its start.
  : >"$tmp/stamps"
  VISTRANE_TIMES="$tmp/stamps" "$program" /h /s=png "/sz=${width}x${height}" "/out=$tmp/$plot-a.png" "$file"
  awk '{ printf "  %s %.2f s", $3" "$4, $2 } END { print "" }' "$tmp/stamps"
  if [ "$plot" = long ]; then
    echo "== $plot.plt at the default least line width (two pixels), one run"
    least_width 2
    /usr/bin/time -f '  %e s wall, %M KB peak' \
      "$program" /h /s=png "/sz=${width}x${height}" "/out=$tmp/$plot-a.png" "$file"
    least_width 1
  fi
done
if [ -x "$build/bench/vt_bench_plot_open" ]; then
  echo "== reading alone (the interpreter over the plot, strokes counted)"
  "$build/bench/vt_bench_plot_open" --benchmark_filter=BM_PlotInterpreterAlone --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true | grep -E 'median|Benchmark'
fi
