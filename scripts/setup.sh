#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Verdanta need.
# Idempotent and non-interactive; run as root (or with sudo available).
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libgl1-mesa-dev
  firebird3.0-server-core firebird3.0-utils firebird3.0-server libfbclient2 firebird-dev
  libssl-dev libzip-dev zlib1g-dev libicu-dev
  libbenchmark-dev
  xvfb xauth fonts-liberation poppler-utils
  tzdata
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
