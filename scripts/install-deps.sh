#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building, testing and running need, from Debian's packages. Further package
# names given as arguments are installed as well (bench/run.sh adds the benchmarks' peers).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  fonts-nanum fonts-noto-cjk unicode-data libhangul-data hunspell-ko libbz2-dev zlib1g-dev
  libzinnia-dev tegaki-zinnia-japanese xz-utils python3
  libtesseract-dev tesseract-ocr-kor tesseract-ocr-chi-tra tesseract-ocr-kor-vert
  tesseract-ocr-chi-tra-vert libfreetype-dev libfontconfig-dev
  xvfb xauth xdotool xclip imagemagick libxcb1-dev
  ibus ibus-hangul dbus-daemon at-spi2-core python3-pyatspi python3-dbus python3-gi
  appstream desktop-file-utils dpkg-dev file lintian
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
