#!/usr/bin/env bash
# Renders every plot fixture (testdata/plot) and corpus plot
# (testdata/corpus/hpgl) twice into one folder for a side-by-side look:
# NAME.hp2xx.png by hp2xx and NAME.vistrane.png by the program (800 x 600,
# saved from the command line without a window).
#
#   scripts/compare_plots.sh [OUTPUT_FOLDER] [PROGRAM]
#
# OUTPUT_FOLDER defaults to build/compare_plots; PROGRAM to the test build's
# program, else the release build's. The program runs with a private home so
# the user's settings stay untouched. Without hp2xx only the program renders
# (with a note).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-build/compare_plots}
program=${2:-}
if [ -z "$program" ]; then
  for candidate in build/test/app/vistrane build/release/app/vistrane; do
    [ -x "$candidate" ] && program=$candidate && break
  done
fi
[ -z "$program" ] || program=$(realpath "$program")
mkdir -p "$out"
out=$(cd "$out" && pwd)
have_hp2xx=1
command -v hp2xx >/dev/null || { have_hp2xx=0; echo "note: hp2xx is missing (Debian hp2xx); only the program renders"; }
[ -n "$program" ] || echo "note: no program built (build/test or build/release); only hp2xx renders"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/work" "$home/.config/Orbelco" "$home/rt"
chmod 700 "$home/rt"
printf '[9.0]\nLocal=1\nWorkFileDir=%s\n' "$home/work" >"$home/.config/Orbelco/Vistrane.conf"

for plot in "$root"/testdata/plot/* "$root"/testdata/corpus/hpgl/*; do
  name=$(basename "$plot")
  name=${name%.*}
  line="$name:"
  if [ "$have_hp2xx" = 1 ]; then
    if timeout 60 hp2xx -q -m png -f "$out/$name.hp2xx.png" "$plot" >/dev/null 2>&1; then
      line+=" hp2xx ok"
    else
      line+=" hp2xx failed"
    fi
  fi
  if [ -n "$program" ]; then
    if (cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/rt" \
        QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        timeout 120 "$program" /h /ne /s=png /sz=800x600 "/out=$out/$name.vistrane.png" "$plot") \
        >/dev/null 2>&1; then
      line+=" vistrane ok"
    else
      line+=" vistrane failed"
    fi
  fi
  echo "$line"
done
echo "pictures in $out"
