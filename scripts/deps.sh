#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Runs apt-get update once, then one install; as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  liblua5.3-dev libboost-dev libmsgpack-cxx-dev picojson-dev librapidxml-dev
  libpng-dev zlib1g-dev libogg-dev libvorbis-dev libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-ipafont-gothic
)
if [ "${1:-}" = "--test" ]; then
  # A virtual display and a key sender for the tests that drive a real window, and the X
  # server's core fonts, which SDL's dialogs on X draw their text with.
  packages+=(xvfb xauth xdotool python3-xlib xfonts-base)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
