#!/usr/bin/env bash
# Saves the images of every drawing of testdata/corpus, of every plot of
# testdata/corpus/hpgl and testdata/plot, and of the generated 100,000-entity
# drawing at two sizes (the default 2400 x 1500 and 640 x 400) with
# "vistrane /h /s=png", one drawing per run, and compares them pixel for
# pixel with images saved before, so that a change to the drawing code can
# show that it draws nothing otherwise.
# Usage: bench/image_references.sh save DIR [BUILD_DIR]     (keeps the images in DIR)
#        bench/image_references.sh compare DIR [BUILD_DIR]  (saves anew and compares with DIR)
# BUILD_DIR is build/release by default (targets vistrane, stroke_fonts,
# vt_write_bench_drawing and vt_compare_images). JOBS runs at a time (3).
# Exit 0 when every image is the same (compare), 1 otherwise.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-}"
dir="${2:-}"
[ "$mode" = save ] || [ "$mode" = compare ] || { sed -n 2,11p "$0" >&2; exit 2; }
[ -n "$dir" ] || { echo "name the folder of the images" >&2; exit 2; }
build="$(cd "${3:-$here/build/release}" && pwd)"
program="$build/app/vistrane"
writer="$build/bench/vt_write_bench_drawing"
comparer="$build/bench/vt_compare_images"
for f in "$program" "$writer" "$comparer"; do
  [ -x "$f" ] || { echo "missing $f (build it first)" >&2; exit 2; }
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/.config/Orbelco" "$tmp/rt" "$tmp/work" "$tmp/images"
chmod 700 "$tmp/rt"
: >"$tmp/work/vistrane.ini"
printf '[9.0]\nLocal=1\nWorkFileDir=%s\n' "$tmp/work" >"$tmp/home/.config/Orbelco/Vistrane.conf"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
export XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen program
unset VISTRANE_TIMES

"$writer" "$tmp/g100k.dxf"
{
  ls "$here"/testdata/corpus/dxf/*.dxf "$here"/testdata/corpus/dxf/*.DXF "$here"/testdata/corpus/dwg/*.dwg
  ls "$here"/testdata/corpus/hpgl/* "$here"/testdata/plot/*
  echo "$tmp/g100k.dxf"
} >"$tmp/drawings.txt"

out="$tmp/images"
[ "$mode" = save ] && { mkdir -p "$dir"; out="$(cd "$dir" && pwd)"; }
export out
# One run: the drawing and its size; the image is named after both.
save_one() {
  local file="$1" size="$2" name
  name="$(basename "$file")-$size.png"
  local args=(/h /s=png "/out=$out/$name")
  [ "$size" = default ] || args+=("/sz=$size")
  timeout 300 "$program" "${args[@]}" "$file" >/dev/null 2>&1 || echo "$name: the run ended with code $?" >&2
}
export -f save_one
# (The corpus's file names hold no blanks.)
while read -r f; do echo "$f default $f 640x400"; done <"$tmp/drawings.txt" |
  xargs -P "${JOBS:-3}" -n 2 bash -c 'save_one "$0" "$1"'

[ "$mode" = save ] && { echo "saved $(ls "$out" | wc -l) images in $out"; exit 0; }
status=0
for before in "$dir"/*.png; do
  name="$(basename "$before")"
  if [ ! -f "$out/$name" ]; then
    echo "$name: not saved now"
    status=1
  elif ! result="$("$comparer" "$before" "$out/$name")"; then
    echo "$name: $result"
    status=1
  fi
done
[ "$status" = 0 ] && echo "all $(ls "$dir"/*.png | wc -l) images are the same"
exit "$status"
