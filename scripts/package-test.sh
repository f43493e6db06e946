#!/usr/bin/env bash
# Builds the two Debian packages in a build folder and checks them: what each holds and depends
# on (the command-line package without Qt), both programs run from the unpacked packages, the
# desktop entry and the plans' MIME type, the manual page, hardening, the library search paths
# of the packaged and the built files, and lintian (any error or warning fails).
# Usage: scripts/package-test.sh [build folder, default build/release]
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")
build=$(realpath "${1:-build/release}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

app_id=example.ostrel.StorageSpaceCalculator
cli_package=ostrel-storage
desktop_package=ostrel-storage-space-calculator
plan_root=$(xmllint --xpath 'name(/*)' "$source_dir/tests/cli/plans/site.xml")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cd "$build"
rm -f ./*.deb
cpack -G DEB >/dev/null 2>&1 || { cpack -G DEB; exit 1; }
debs=(*.deb)
if [ ${#debs[@]} -ne 2 ]; then
  fail "expected two packages, found: ${debs[*]}"
fi
cli_deb=$(echo ${cli_package}_*.deb)
desktop_deb=$(echo ${desktop_package}_*.deb)
for deb in "$cli_deb" "$desktop_deb"; do
  [ -f "$deb" ] || { echo "No package $deb among: ${debs[*]}" >&2; exit 1; }
  echo "Package: $build/$deb"
done
version=$(dpkg-deb -f "$cli_deb" Version)

# The command-line package alone, and both together as an installation would have them.
cli_root=$scratch/cli
root=$scratch/root
dpkg-deb -x "$cli_deb" "$cli_root"
dpkg-deb -x "$cli_deb" "$root"
dpkg-deb -x "$desktop_deb" "$root"
is_elf() { [ -f "$1" ] && [ "$(od -An -tx1 -N4 "$1" | tr -d ' \n')" = 7f454c46 ]; }
elf_files() {
  find "$@" -type f | while read -r f; do
    if is_elf "$f"; then echo "$f"; fi
  done
}

echo "--- What each package holds"
# Package, then a path pattern that must match one of its files.
cli_files=$(dpkg-deb -c "$cli_deb" | awk '{ print $6 }')
desktop_files=$(dpkg-deb -c "$desktop_deb" | awk '{ print $6 }')
while read -r package pattern; do
  files=$cli_files
  if [ "$package" = "$desktop_package" ]; then files=$desktop_files; fi
  grep -qx "\./$pattern" <<<"$files" || fail "$package holds no file $pattern"
done <<EOF
$cli_package usr/bin/ostrel-storage
$cli_package usr/lib/.*/$cli_package/libzkToolsReportWriter\.so
$cli_package usr/lib/.*/$cli_package/libostrel_file_io\.so
$cli_package usr/lib/.*/$cli_package/libostrel_loader\.so
$cli_package usr/lib/.*/$cli_package/libostrel_media\.so
$cli_package usr/lib/.*/$cli_package/libostrel_report_fonts\.so
$cli_package usr/lib/.*/$cli_package/libzkToolsReportWriterFonts\.so
$cli_package usr/share/man/man1/ostrel-storage\.1\.gz
$cli_package usr/share/doc/$cli_package/copyright
$cli_package usr/share/doc/$cli_package/changelog\.gz
$desktop_package usr/bin/OstrelStorageSpaceCalculator
$desktop_package usr/share/applications/$app_id\.desktop
$desktop_package usr/share/mime/packages/$app_id\.xml
$desktop_package usr/share/metainfo/$app_id\.metainfo\.xml
$desktop_package usr/share/icons/hicolor/64x64/apps/$app_id\.png
$desktop_package usr/share/man/man1/OstrelStorageSpaceCalculator\.1\.gz
$desktop_package usr/share/doc/$desktop_package/copyright
$desktop_package usr/share/doc/$desktop_package/changelog\.gz
EOF
# dpkg refuses to install a package with a file that another installed package owns.
shared=$(comm -12 <(dpkg-deb -c "$cli_deb" | awk '!/^d/ { print $6 }' | sort) \
                  <(dpkg-deb -c "$desktop_deb" | awk '!/^d/ { print $6 }' | sort))
[ -z "$shared" ] || fail "files in both packages: $shared"

echo "--- Dependencies"
cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
desktop_depends=$(dpkg-deb -f "$desktop_deb" Depends)
echo "$cli_package: $cli_depends"
echo "$desktop_package: $desktop_depends"
if grep -qi 'libqt' <<<"$cli_depends"; then fail "$cli_package depends on Qt"; fi
tr ',' '\n' <<<"$desktop_depends" | sed 's/^ *//' >"$scratch/desktop-depends"
grep -qxF "$cli_package (= $version)" "$scratch/desktop-depends" ||
  fail "$desktop_package does not depend on $cli_package (= $version)"
grep -q 'libqt6' <<<"$desktop_depends" || fail "$desktop_package does not depend on Qt"
for f in $(elf_files "$cli_root"); do
  needed=$(readelf -dW "$f" | grep '(NEEDED)' || true)
  if grep -i 'libqt' <<<"$needed"; then fail "${f#"$cli_root"} needs Qt"; fi
done
# Alone, the command-line package finds every library it needs, and none of Qt.
libraries=$(ldd "$cli_root/usr/bin/ostrel-storage")
if grep 'not found' <<<"$libraries"; then fail "ostrel-storage misses libraries without $desktop_package"; fi
if grep -i 'libqt' <<<"$libraries"; then fail "ostrel-storage loads Qt"; fi
# FFmpeg, fontconfig, FreeType and HarfBuzz come with the private libraries that are loaded
# when a measurement or a report in a Unicode font needs them: not at the start, yet among the
# package's dependencies.
for library in libavformat libavcodec libfontconfig libfreetype libharfbuzz; do
  if grep "$library" <<<"$libraries"; then fail "ostrel-storage loads $library at its start"; fi
done
for dependency in libavformat libavcodec libfontconfig libfreetype libharfbuzz-subset; do
  grep -q "$dependency" <<<"$cli_depends" || fail "$cli_package does not depend on $dependency"
done
"$cli_root/usr/bin/ostrel-storage" --version

echo "--- The programs"
# The unpacked programs must use the packaged report writer library, not the build's.
for program in ostrel-storage OstrelStorageSpaceCalculator; do
  library=$(realpath -m "$(ldd "$root/usr/bin/$program" | awk '/libzkToolsReportWriter/ { print $3 }')")
  case "$library" in
    "$root"/usr/lib/*) ;;
    *) fail "$program loads the report writer from '$library'" ;;
  esac
done
# No display: --version must answer before the window system is needed.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
  "$root/usr/bin/OstrelStorageSpaceCalculator" --version

# A measurement and a report in a Unicode font load the packaged private libraries.
# LD_DEBUG_OUTPUT names its files by process.
loaded_from_package() {
  local log=$1 library=$2 path
  path=$(cat "$log".* | sed -n "s/.*file=\\(\\S*$library\\) .*dynamically loaded by.*/\\1/p" | head -1)
  case "$(realpath -m "$path")" in
    "$(realpath "$cli_root")"/usr/lib/*) ;;
    *) fail "ostrel-storage loads $library from '$path'" ;;
  esac
}
if command -v ffmpeg >/dev/null; then
  clip=$scratch/clip.mp4
  ffmpeg -loglevel error -f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v libx264 \
    -preset ultrafast "$clip"
  LD_DEBUG=files LD_DEBUG_OUTPUT=$scratch/measure-log "$cli_root/usr/bin/ostrel-storage" measure "$clip" \
    >"$scratch/measured" || fail "ostrel-storage measure fails from the package"
  grep -qE '^  Codec: +H\.264$' "$scratch/measured" || fail "the package's measurement gives no codec"
  loaded_from_package "$scratch/measure-log" libostrel_media.so
else
  echo "ffmpeg is not installed: no measurement from the package"
fi
sed 's/Car Park/停车场/' "$source_dir/tests/cli/plans/site.xml" >"$scratch/chinese.xml"
LD_DEBUG=files LD_DEBUG_OUTPUT=$scratch/report-log "$cli_root/usr/bin/ostrel-storage" report \
  "$scratch/chinese.xml" -o "$scratch/chinese.pdf" --quiet || fail "ostrel-storage report fails from the package"
pdffonts "$scratch/chinese.pdf" | grep -q 'CID TrueType' || fail "the package's report in Chinese embeds no font"
for library in libostrel_report_fonts.so libzkToolsReportWriterFonts.so; do
  loaded_from_package "$scratch/report-log" "$library"
done
echo "measure and a report in Chinese from the package: its private libraries loaded on demand"

echo "--- Desktop entry and the plans' MIME type"
desktop_entry=$root/usr/share/applications/$app_id.desktop
mime_xml=$root/usr/share/mime/packages/$app_id.xml
xmllint --noout "$mime_xml" || fail "the MIME type file is not well-formed"
# shared-mime-info's own file carries the format's DTD.
mime_dtd=$scratch/mime-info.dtd
if [ -f /usr/share/mime/packages/freedesktop.org.xml ]; then
  sed -n '/<!DOCTYPE mime-info \[/,/^\]>/p' /usr/share/mime/packages/freedesktop.org.xml |
    sed -e '1d' -e '$d' >"$mime_dtd"
  xmllint --noout --dtdvalid "$mime_dtd" "$mime_xml" || fail "the MIME type file breaks the DTD"
fi
mime_type=$(xmllint --xpath 'string(/*[local-name()="mime-info"]/*[local-name()="mime-type"]/@type)' "$mime_xml")
registered_root=$(xmllint --xpath 'string(//*[local-name()="root-XML"]/@localName)' "$mime_xml")
echo "MIME type $mime_type for the root element $registered_root"
[ "$registered_root" = "$plan_root" ] ||
  fail "the MIME type is registered for <$registered_root>, plans have <$plan_root>"
grep -qx "Exec=OstrelStorageSpaceCalculator %F" "$desktop_entry" ||
  fail "the desktop entry does not open files (%F): $(grep '^Exec=' "$desktop_entry")"
mime_types=$(sed -n 's/^MimeType=//p' "$desktop_entry" | tr ';' '\n')
grep -qxF "$mime_type" <<<"$mime_types" || fail "the desktop entry does not name $mime_type"
grep -qF "<mediatype>$mime_type</mediatype>" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo does not name $mime_type"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop_entry" || fail "desktop-file-validate rejects the desktop entry"
else
  echo "desktop-file-validate is not installed: desktop entry not validated"
fi
if command -v update-mime-database >/dev/null; then
  mime_db=$scratch/share/mime
  mkdir -p "$mime_db/packages"
  cp "$mime_xml" "$mime_db/packages/"
  [ -f /usr/share/mime/packages/freedesktop.org.xml ] &&
    cp /usr/share/mime/packages/freedesktop.org.xml "$mime_db/packages/"
  XDG_DATA_DIRS=$scratch/share update-mime-database "$mime_db" ||
    fail "update-mime-database rejects the MIME type file"
  grep -qxF " $plan_root $mime_type" "$mime_db/XMLnamespaces" ||
    fail "the MIME database does not know plans by their root element"
  # A plan without the .xml that would name it XML is known by its content.
  if command -v gio >/dev/null; then
    cp "$source_dir/tests/cli/plans/site.xml" "$scratch/plan"
    found=$(XDG_DATA_HOME=$scratch/share XDG_DATA_DIRS=$scratch/share \
      gio info -a standard::content-type "$scratch/plan" 2>/dev/null | awk '/content-type:/ { print $2 }')
    [ "$found" = "$mime_type" ] || fail "gio takes a plan for '$found'"
  fi
else
  echo "update-mime-database is not installed: the MIME database not built"
fi

echo "--- Manual page of ostrel-storage"
page=$(zcat "$root/usr/share/man/man1/ostrel-storage.1.gz" | sed 's/\\-/-/g')
grep -q 'MEASURE' <<<"$page" || fail "the manual page has no section on measure"
help=$("$root/usr/bin/ostrel-storage" measure --help)
options=$(grep -E '^ +-' <<<"$help" | grep -oE -- '--[a-z][a-z-]*' || true)
[ -n "$options" ] || fail "no options found in ostrel-storage measure --help"
for option in $options; do
  grep -qe "$option" <<<"$page" || fail "the manual page does not mention measure's $option"
done
echo "measure's options in the manual page: $(echo $options)"

echo "--- Hardening and library search paths"
# The loader reads an empty entry as the current folder, and any other relative entry
# relative to it; only $ORIGIN pins a relative entry to the file's own folder.
check_search_path() {
  local file=$1 allow_absolute=$2 path entry
  while read -r path; do
    case ":$path:" in
      *::*) fail "$file: library search path '$path' has an empty entry" ;;
    esac
    for entry in $(tr ':' ' ' <<<"$path"); do
      case "$entry" in
        '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        /*) [ "$allow_absolute" = yes ] || fail "$file: library search path entry '$entry' is of the build machine" ;;
        *) fail "$file: library search path entry '$entry' is relative to the current folder" ;;
      esac
    done
  done < <(readelf -dW "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
}
packaged=$(elf_files "$root")
[ -n "$packaged" ] || fail "no programs or libraries in the packages"
for f in $packaged; do
  dynamic=$(readelf -dW "$f")
  grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "${f#"$root"} is not linked with bindnow"
  segments=$(readelf -lW "$f")
  grep -q GNU_RELRO <<<"$segments" || fail "${f#"$root"} is not linked with relro"
  # Fortify rewrites only calls whose buffer sizes the compiler knows: the file replacement
  # library has none.
  case "$f" in
    "$root"/usr/bin/*)
      symbols=$(readelf --dyn-syms -W "$f")
      grep -qE ' __[a-z0-9_]+_chk@' <<<"$symbols" || fail "${f#"$root"} calls no fortified functions"
      ;;
  esac
  check_search_path "$f" no
done
echo "$(wc -w <<<"$packaged") packaged programs and libraries: bindnow, relro, search paths \$ORIGIN only;" \
  "the programs call fortified functions"
built=$(find "$build" -path "$build/_CPack_Packages" -prune -o -path '*/CMakeFiles' -prune -o \
  -type f \( -perm -u+x -o -name '*.so*' \) -print | while read -r f; do
  if is_elf "$f"; then echo "$f"; fi
done)
for program in app/OstrelStorageSpaceCalculator cli/ostrel-storage; do
  grep -qxF "$build/$program" <<<"$built" || fail "no $program in the build"
done
for f in $built; do check_search_path "$f" yes; done
echo "$(wc -w <<<"$built") built programs and libraries: no empty or relative search path entries"

echo "--- Metainfo and lintian"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "the metainfo does not validate"
if command -v lintian >/dev/null; then
  if lintian --fail-on error,warning "$cli_deb" "$desktop_deb"; then
    echo "lintian: no errors, no warnings"
  else
    fail "lintian"
  fi
else
  echo "lintian is not installed: packages not checked"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures package checks failed" >&2
  exit 1
fi
echo "All package checks passed."
