#!/usr/bin/env bash
# Checks that no drawing of testdata/corpus carries state into the next: every
# drawing (DWG, DXF and HP-GL/2 plot) is saved alone as a PNG image, one
# program run each; then, for every ordered pair P, F of two drawings, one run
# saves P and then F, and F's image must be the same, byte for byte, as F
# saved alone. The test suite tries a few of the pairs (CommandLineBatch.
# ADrawingReadAfterOthersInOneRunIsDrawnAsItIsSavedAlone).
# Usage: scripts/check_isolation.sh [JOBS]
#   JOBS  runs at a time (default: the number of cores)
# Environment: PROGRAM (default build/release/app/vistrane, built as
# ./vistrane builds it when missing), SIZE (the image size, default 240x180),
# ONLY (an extended regular expression: only the drawings whose path matches).
# The program runs with a private home and work folder. Prints each pair
# whose image differs and ends with 1 when any does, 0 when none.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-$(nproc)}"
size="${SIZE:-240x180}"

program="${PROGRAM:-$here/build/release/app/vistrane}"
if [ -z "${PROGRAM:-}" ] && [ ! -x "$program" ]; then
  source "$here/scripts/deps.sh"
  vt_install_deps
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vistrane/ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  vt_quiet_build "$here/build/release-configure.log" \
    cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVT_TESTS=OFF
  vt_quiet_build "$here/build/release-build.log" cmake --build "$here/build/release" -j "$(nproc)" --target vistrane
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/.config/Orbelco" "$tmp/rt" "$tmp/work" "$tmp/alone"
chmod 700 "$tmp/rt"
: >"$tmp/work/vistrane.ini"
printf '[9.0]\nLocal=1\nWorkFileDir=%s\n' "$tmp/work" >"$tmp/home/.config/Orbelco/Vistrane.conf"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
  XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0

mapfile -t drawings < <(find "$here/testdata/corpus" -type f \( -iname '*.dwg' -o -iname '*.dxf' -o -iname '*.plt' \) | sort | grep -E "${ONLY:-.}")
image() { local b; b="$(basename "$1")"; echo "${b%.*}.png"; }

# Each drawing alone (a batch run is a copy of its own, so runs go side by side).
printf '%s\n' "${drawings[@]}" |
  xargs -P "$jobs" -I{} timeout 300 "$program" /h /s=png "/sz=$size" "/out=$tmp/alone" {} 2>/dev/null || true

# P, then each other drawing F, one run per pair.
after() {
  local p="$1" out="$2" f
  for f in "${drawings[@]}"; do
    [ "$f" = "$p" ] && continue
    rm -rf "$out" && mkdir -p "$out"
    timeout 300 "$program" /h /s=png "/sz=$size" "/out=$out" "$p" "$f" 2>/dev/null ||
      echo "the run of $(basename "$p") and $(basename "$f") ended with $?" >&2
    cmp -s "$tmp/alone/$(image "$f")" "$out/$(image "$f")" || echo "$(basename "$f") differs after $(basename "$p")"
  done
}
export -f after image
export program size tmp
drawing_list="$(printf '%s\n' "${drawings[@]}")"
export drawing_list
differences="$(printf '%s\n' "${drawings[@]}" | xargs -P "$jobs" -I{} bash -c '
  mapfile -t drawings <<<"$drawing_list"
  after "$1" "$tmp/after/$(basename "$1")"' _ {})"
pairs=$(( ${#drawings[@]} * (${#drawings[@]} - 1) ))
if [ -n "$differences" ]; then
  echo "$differences"
  echo "$(echo "$differences" | wc -l) of $pairs ordered pairs differ"
  exit 1
fi
echo "all $pairs ordered pairs are drawn as alone"
