#!/usr/bin/env bash
# Fetches the C and C++ sources that the browser modules build in (libharu, zlib, pugixml,
# FreeType, FFmpeg) from Debian's source packages, at the versions the desktop build links,
# and unpacks them into DEST/<package>. apt checks the files against the signed archive; each
# file is checked again against the checksums of its .dsc before it is unpacked.
# Usage: fetch-web-sources.sh DEST
set -euo pipefail
dest=$(realpath -m "${1:?usage: fetch-web-sources.sh DEST}")
mkdir -p "$dest"
# Two configure runs of one build folder fetch one after the other.
exec 9>"$dest/.lock"
flock 9

# Source package and a binary package of it that the desktop build installs.
sources=(
  "libharu libhpdf-dev"
  "zlib zlib1g-dev"
  "pugixml libpugixml-dev"
  "freetype libfreetype-dev"
  "ffmpeg libavformat-dev"
)

stamp="$dest/.fetched"
want=""
for entry in "${sources[@]}"; do
  read -r source binary <<<"$entry"
  version=$(dpkg-query -W -f='${source:Version}' "$binary")
  want+="$source=$version "
done
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then exit 0; fi

# A private apt state with deb-src entries for the machine's own Debian archives, so that the
# system's apt configuration stays as it is.
apt_dir="$dest/.apt"
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/download"
list="$apt_dir/sources.list"
: >"$list"
add_sources() {  # URI SUITES... from the system's entries
  local uri=$1; shift
  for suite in "$@"; do
    echo "deb-src $uri $suite main" >>"$list"
  done
}
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  awk 'BEGIN{RS="";FS="\n"} {uri="";suites="";types=""; for(i=1;i<=NF;i++){
         if($i ~ /^Types:/) types=$i; if($i ~ /^URIs:/) uri=$i; if($i ~ /^Suites:/) suites=$i }
       if (types ~ /deb/ && uri ~ /debian/) { sub(/^URIs: */,"",uri); sub(/^Suites: */,"",suites);
         print uri, suites } }' "$file" | while read -r uri suites; do
    # shellcheck disable=SC2086
    add_sources "$uri" $suites
  done
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | grep debian | sed 's/^deb /deb-src /' >>"$list" || true
fi
[ -s "$list" ] || { echo "fetch-web-sources: no Debian archive in the apt sources" >&2; exit 1; }

apt_options=(
  -o "Dir::Etc::SourceList=$list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root"
)
apt-get "${apt_options[@]}" -qq update

# The checksum that the .dsc gives a file.
dsc_sha256() {  # DSC FILE
  awk -v f="$2" '/^Checksums-Sha256:/{on=1;next} /^[^ ]/{on=0} on && $3==f {print $1}' "$1"
}

for entry in "${sources[@]}"; do
  read -r source binary <<<"$entry"
  version=$(dpkg-query -W -f='${source:Version}' "$binary")
  work="$apt_dir/download/$source"
  mkdir -p "$work"
  # A file missing from the archive (libharu's Debian tarball) is left out; what the build needs
  # is checked below.
  (cd "$work" && apt-get "${apt_options[@]}" -qq source --download-only "$source=$version") || true
  dsc=$(ls "$work"/*.dsc 2>/dev/null | head -n1)
  [ -n "$dsc" ] || { echo "fetch-web-sources: no .dsc for $source $version" >&2; exit 1; }
  upstream=""
  for file in "$work"/*; do
    name=$(basename "$file")
    [ -f "$file" ] || continue
    case "$name" in *.dsc | *.log) continue ;; esac
    expected=$(dsc_sha256 "$dsc" "$name")
    [ -n "$expected" ] || { echo "fetch-web-sources: $name is not in $(basename "$dsc")" >&2; exit 1; }
    actual=$(sha256sum "$file" | cut -d' ' -f1)
    [ "$expected" = "$actual" ] || { echo "fetch-web-sources: $name: checksum differs from the .dsc" >&2; exit 1; }
    case "$name" in *.orig.tar.*) upstream=$file ;; *.tar.*) [ -n "$upstream" ] || upstream=$file ;; esac
  done
  [ -n "$upstream" ] || { echo "fetch-web-sources: no source tarball for $source $version" >&2; exit 1; }
  rm -rf "${dest:?}/$source"
  mkdir -p "$dest/$source"
  if ls "$work"/*.debian.tar.* >/dev/null 2>&1; then
    # The Debian patches the desktop's library was built with.
    rm -rf "$work/unpacked"
    # apt checked the .dsc against the signed archive: dpkg-source's own signature check, which
    # needs the uploaders' keys, is left to it.
    if ! (cd "$work" && dpkg-source --no-copy --no-check -x "$(basename "$dsc")" unpacked \
          >"$work/unpack.log" 2>&1); then
      cat "$work/unpack.log" >&2
      exit 1
    fi
    cp -a "$work/unpacked/." "$dest/$source/"
  else
    tar -xf "$upstream" -C "$dest/$source" --strip-components=1
  fi
done
echo "$want" >"$stamp"
