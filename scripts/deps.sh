#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vistrane need,
# only when one of them is missing. Sourced by ./test and ./vistrane.
set -euo pipefail

VT_PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins libgl-dev
  libpoppler-qt6-dev libzip-dev zlib1g-dev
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
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
