#!/usr/bin/env bash
# Shared by ./test and ./vistrane: installs the Debian packages that building
# and testing need when one of them is missing, and runs build steps quietly.
set -euo pipefail

VT_PACKAGES=(
  cmake ninja-build ccache g++ lld pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins libgl-dev
  libpoppler-qt6-dev libtiff-dev libgif-dev libpng-dev libzip-dev zlib1g-dev libshp-dev
  fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei
  hershey-fonts-data
  cups cups-client printer-driver-cups-pdf poppler-utils xdg-utils
  python3-ezdxf python3-matplotlib hp2xx gnuplot-nox
  cmark-gfm desktop-file-utils shared-mime-info dpkg-dev
)

vt_install_deps() {
  local missing=()
  local p
  for p in "${VT_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root, then run this again:" >&2
      echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Runs a build step with its output kept in LOG: nothing is shown when it
# succeeds; when it fails, what it printed (without ninja's progress lines)
# goes to standard error and the script stops.
vt_quiet_build() {
  local log="$1"
  shift
  mkdir -p "$(dirname "$log")"
  if ! "$@" >"$log" 2>&1; then
    grep -v -E '^\[[0-9]+/[0-9]+\] ' "$log" >&2 || true
    echo "The build failed (the whole output is in $log)." >&2
    exit 1
  fi
}
