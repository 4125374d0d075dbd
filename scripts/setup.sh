#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libffi-dev libhunspell-dev hunspell-en-us
  clang lld libclang-rt-14-dev python3 lua5.4
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6 libxcb1-dev qt6-svg-dev libqt6svg6 breeze-icon-theme
  fontconfig libfontconfig-dev fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
  poppler-utils libwmf-bin unrtf libreoffice-writer-nogui
  xvfb xauth xdotool xclip imagemagick openbox x11-utils
  gnuplot-nox
  libopenblas-serial-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
