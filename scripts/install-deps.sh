#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev
  libpugixml-dev
  libhpdf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The benchmark of the programs' start shows the windows on an X server of its own.
  xvfb libxcb1-dev
  libqpdf-dev poppler-utils libjpeg-dev
  libcli11-dev nlohmann-json3-dev
  dpkg-dev help2man appstream lintian
  # The package test checks the desktop entry and the plans' MIME type with these.
  desktop-file-utils shared-mime-info libxml2-utils
  clang libclang-rt-dev
  libexpat1-dev libxml2-dev
  libavformat-dev libavcodec-dev libavutil-dev ffmpeg
  # The camera tests' own camera: GStreamer's RTSP server, driven from Debian's Python, with the
  # plugins that read the test clips and put them into RTP, and openssl for its certificate.
  python3-gi gir1.2-gstreamer-1.0 gir1.2-gst-rtsp-server-1.0
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad openssl
  libfontconfig-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core fonts-wqy-microhei
  # The planner page: emscripten, the font cutter, the browser its tests drive, and make for
  # FFmpeg's own build of its measuring module.
  emscripten libharfbuzz-bin chromium python3 make
)
# node and npm run the page's build and tests; a node installed from elsewhere serves as well.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
