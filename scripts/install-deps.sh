#!/usr/bin/env bash
# Installs every Debian package Strandfire needs to build, test and play.
# Idempotent: does nothing when everything is present; runs `apt-get update` at most once.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ pkg-config ccache
  # the libFuzzer targets of the loaders (fuzz preset)
  clang-14 libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # engine libraries
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libsqlite3-dev libcli11-dev libstb-dev
  libbullet-dev librecast-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev
  # fonts for the 41 languages, found through fontconfig
  fontconfig libfontconfig-dev fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-noto-ui-core
  # headless rendering and the visual test
  xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils
  # the balance report's plots (tools/balance_report)
  python3-matplotlib
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
