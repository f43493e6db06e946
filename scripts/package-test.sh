#!/usr/bin/env bash
# Builds the Debian package in a build folder, unpacks it into a scratch folder, runs both
# programs from there and checks the package with lintian (any error fails).
# Usage: scripts/package-test.sh [build folder, default build/release]
set -euo pipefail
build=$(realpath "${1:-build/release}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cd "$build"
rm -f ostrel-storage-space-calculator_*.deb
cpack -G DEB >/dev/null 2>&1 || { cpack -G DEB; exit 1; }
deb=$(echo ostrel-storage-space-calculator_*.deb)
echo "Package: $build/$deb"
dpkg-deb -x "$deb" "$scratch"

# The unpacked programs must use the packaged report writer library, not the build's.
for program in ostrel-storage OstrelStorageSpaceCalculator; do
  library=$(realpath -m "$(ldd "$scratch/usr/bin/$program" | awk '/libzkToolsReportWriter/ { print $3 }')")
  case "$library" in
    "$scratch"/usr/lib/*) ;;
    *) echo "$program loads the report writer from '$library'" >&2; exit 1 ;;
  esac
done
"$scratch/usr/bin/ostrel-storage" --version
# No display: --version must answer before the window system is needed.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
  "$scratch/usr/bin/OstrelStorageSpaceCalculator" --version

appstreamcli validate --no-net "$scratch"/usr/share/metainfo/*.metainfo.xml
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
  echo "lintian: no errors"
else
  echo "lintian is not installed: package not checked"
fi
