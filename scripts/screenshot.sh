#!/usr/bin/env bash
# Makes the README's screenshot: the program's window with a drawing opened,
# on a virtual X display (Xvfb), saved as a PNG.
# Usage: scripts/screenshot.sh [DRAWING] [OUTPUT.png]
#   DRAWING  default testdata/corpus/dwg/acadsharp__sample_AC1015.dwg
#   OUTPUT   default docs/screenshot.png
# Environment: PROGRAM (the program to run; default build/release/app/vistrane,
# built as ./vistrane builds it when missing), SIZE (the virtual screen,
# default 1280x860).
# Installs Xvfb and the X tools it uses when they are missing. The program
# runs with a private home and work folder, so no settings of the user's are
# read or changed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
drawing="$(realpath "${1:-$here/testdata/corpus/dwg/acadsharp__sample_AC1015.dwg}")"
output="$(realpath -m "${2:-$here/docs/screenshot.png}")"
size="${SIZE:-1280x860}"

source "$here/scripts/deps.sh"
VT_PACKAGES+=(xvfb x11-apps x11-utils)
vt_install_deps

program="${PROGRAM:-$here/build/release/app/vistrane}"
if [ -z "${PROGRAM:-}" ] && [ ! -x "$program" ]; then
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vistrane/ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  vt_quiet_build "$here/build/release-configure.log" \
    cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVT_TESTS=OFF
  vt_quiet_build "$here/build/release-build.log" cmake --build "$here/build/release" -j "$(nproc)" --target vistrane
fi
[ -f "$drawing" ] || { echo "no such drawing: $drawing" >&2; exit 1; }

tmp="$(mktemp -d)"
xvfb_pid="" program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A display number no other X server uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }

mkdir -p "$tmp/home/.config/Orbelco" "$tmp/rt" "$tmp/work"
chmod 700 "$tmp/rt"
: >"$tmp/work/vistrane.ini"
printf '[9.0]\nLocal=1\nWorkFileDir=%s\n' "$tmp/work" >"$tmp/home/.config/Orbelco/Vistrane.conf"
HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
  XDG_RUNTIME_DIR="$tmp/rt" VISTRANE_TIMES="$tmp/stamps.txt" QT_QPA_PLATFORM=xcb \
  "$program" /ne "$drawing" >"$tmp/program.log" 2>&1 &
program_pid=$!

# Waits for the first whole view drawn and painted, then a moment for the
# status bar and the toolbars to settle.
for _ in $(seq 600); do
  grep -q "painted" "$tmp/stamps.txt" 2>/dev/null && grep -q "view drawn" "$tmp/stamps.txt" 2>/dev/null && break
  kill -0 "$program_pid" 2>/dev/null || { cat "$tmp/program.log" >&2; echo "the program ended early" >&2; exit 1; }
  sleep 0.1
done
grep -q "view drawn" "$tmp/stamps.txt" 2>/dev/null || { echo "no view was drawn within a minute" >&2; exit 1; }
sleep 1

# The frame window's place on the screen, and the whole screen's pixels.
geometry="$(xwininfo -root -tree | awk '/"Vistrane / { print $(NF - 1); exit }')"
[ -n "$geometry" ] || { echo "the program's window was not found" >&2; exit 1; }
xwd -root -silent >"$tmp/screen.xwd"
mkdir -p "$(dirname "$output")"
python3 "$here/scripts/xwd_to_png.py" "$tmp/screen.xwd" "$output" "$geometry"
echo "$output"
