#!/usr/bin/env bash
# Makes the Debian package from a build tree (cpack, no second build) and checks it as a user's machine
# meets it: its contents, lintian, the desktop entry, the software-centre metadata and the project file
# types; then unpacks it into a temporary root and starts the unpacked program with an empty home on the
# offscreen platform, watching which files it opens and writes.
#   CheckPackage.sh <build tree> <source tree>
# Exit 77 (skipped) where the package tools are missing.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (Debian packages dpkg and dpkg-dev): the package is not made or checked"
    exit 77
  fi
done

work=$(mktemp -d /tmp/kelvor-package-XXXXXX)
program_pid=
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill -KILL "$program_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A faster compression than the release package's: the test only reads the package back.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
     >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not make the package"
  exit 1
fi
debs=("$work"/out/kelvor_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  ls -l "$work/out"
  echo "FAIL: cpack made no single kelvor_<version>_<arch>.deb"
  exit 1
fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "kelvor_${version}_${arch}.deb" ] || fail "package file named $(basename "$deb")"
echo "== $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends

echo "== contents"
dpkg-deb -c "$deb" | tee "$work/contents.txt"
awk '{print $6}' "$work/contents.txt" | sed 's|/$||' >"$work/paths.txt"
expected=(
  ./usr/bin/kelvor
  ./usr/lib/kelvor/bgx
  ./usr/share/kelvor/Readme.txt
  ./usr/share/kelvor/Systems/report.xlsx
  ./usr/share/kelvor/Systems/RsBook.xlsx
  ./usr/share/kelvor/Systems/keiarea.csv
  ./usr/share/kelvor/Systems/bgxdxf.py
  ./usr/share/kelvor/Icon/photoPointRed.png
  ./usr/share/kelvor/Ref/refPhotoMark.png
  "./usr/share/kelvor/Manual/ケルヴォルVer2取扱い説明書.pdf"
  ./usr/share/applications/kelvor.desktop
  ./usr/share/mime/packages/kelvor.xml
  ./usr/share/metainfo/jp.qrix.kelvor.metainfo.xml
  ./usr/share/icons/hicolor/16x16/apps/kelvor.png
  ./usr/share/icons/hicolor/48x48/apps/kelvor.png
  ./usr/share/icons/hicolor/256x256/apps/kelvor.png
  ./usr/share/doc/kelvor/copyright
  ./usr/share/doc/kelvor/changelog.gz
)
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/paths.txt" || fail "the package lacks $path"
done
outside=$(grep -v -e '^\./usr/' -e '^\./usr$' -e '^\.$' "$work/paths.txt" || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
# No file of the test tree's own (test programs, settings a run left) rides along.
extra=$(grep -E '_tests$|setting\.bin|geocache|/temp/' "$work/paths.txt" || true)
[ -z "$extra" ] || fail "the package holds build leftovers: $extra"

echo "== control fields"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in libqt6widgets6 libqt6gui6 libexiv2-27 libcurl4 libzip4 libpugixml1v5 fonts-ipafont-gothic \
               fonts-ipafont-mincho; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done
for package in python3-ezdxf python3-matplotlib; do
  grep -q "\b$package\b" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
done

if command -v lintian >/dev/null; then
  echo "== lintian"
  # Running as root (the test machines do) makes lintian refuse without this.
  if ! lintian --allow-root --fail-on error --tag-display-limit 0 "$deb" | tee "$work/lintian.txt"; then
    fail "lintian reports errors"
  fi
  if grep -q '^E:' "$work/lintian.txt"; then fail "lintian reports errors"; fi
else
  echo "lintian is not installed (Debian package lintian): the package's lint is not checked"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"

echo "== desktop entry, metadata and file types"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/kelvor.desktop" || fail "desktop-file-validate refuses the entry"
else
  echo "desktop-file-validate is not installed (Debian package desktop-file-utils): the entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/jp.qrix.kelvor.metainfo.xml" ||
    fail "appstreamcli refuses the metadata"
else
  echo "appstreamcli is not installed (Debian package appstream): the metadata is not validated"
fi
entry=$root/usr/share/applications/kelvor.desktop
for line in 'Name[ja]=ケルヴォル' 'Exec=kelvor %f' 'Icon=kelvor'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/mime/packages"
  cp "$root/usr/share/mime/packages/kelvor.xml" "$work/mime/packages/"
  update-mime-database "$work/mime" >/dev/null || fail "update-mime-database refuses the file types"
  for glob in 'application/x-kelvor-project:*.kvr2' 'application/x-kelvor-project-v1:*.kvr'; do
    grep -qF "$glob" "$work/mime/globs" || fail "the file types do not give $glob"
  done
  for type in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do
    grep -q "^$type:" "$work/mime/globs" || fail "the desktop entry names the unknown type $type"
  done
fi

echo "== the unpacked program"
home=$work/home
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
find "$root" -printf '%P %s\n' | sort >"$work/root-before.txt"
# Nothing may leave the machine: the program starts on the web map, whose tiles it asks for at once. A
# network namespace of its own has no network; where one cannot be made, the tile list points at a port
# of this machine where nothing listens.
isolate=()
if unshare -n true 2>/dev/null; then
  isolate=(unshare -n)
else
  echo "no network namespace can be made here: the program's tile list points at 127.0.0.1:9 instead"
  mkdir -p "$home/.local/share/kelvor"
  printf '{ "%s", "http://127.0.0.1:9", "/xyz/%s", ".png", 2, 18, false }\r\n' \
    標準地図 std 淡色地図 pale 写真 seamlessphoto >"$home/.local/share/kelvor/TileSiteList.txt"
fi
tracer=()
if command -v strace >/dev/null; then
  tracer=(strace -f -qq -e trace=open,openat,execve -o "$work/trace.txt")
else
  echo "strace is not installed: which files the program opens is not checked"
fi
# An empty home and nothing of the calling environment but what a desktop session gives.
env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  "${isolate[@]}" "${tracer[@]}" "$root/usr/bin/kelvor" >"$work/program.log" 2>&1 &
launcher=$!
program_pid=$launcher
data_home=$home/.local/share/kelvor
shipped=$root/usr/share/kelvor
started=0
for _ in $(seq 1 240); do
  if [ ${#tracer[@]} -gt 0 ]; then
    child=$(ps -o pid= --ppid "$launcher" 2>/dev/null | head -n 1 | tr -d ' ')
    [ -n "$child" ] && program_pid=$child
  fi
  kill -0 "$launcher" 2>/dev/null || break
  if [ -f "$data_home/kelvor.lock" ] &&
     { [ ${#tracer[@]} -eq 0 ] || grep -q "\"$shipped/Icon/" "$work/trace.txt" 2>/dev/null; }; then
    started=1
    break
  fi
  sleep 0.5
done
sleep 1
if [ $started -eq 1 ] && kill -0 "$launcher" 2>/dev/null; then
  echo "the unpacked program runs; its lock lies in $data_home"
  kill -TERM "$program_pid" 2>/dev/null || true
  wait "$launcher" 2>/dev/null || true
else
  cat "$work/program.log"
  [ -f "$work/trace.txt" ] && tail -n 20 "$work/trace.txt"
  fail "the unpacked program did not start (or ended) with an empty home"
  kill -TERM "$program_pid" 2>/dev/null || true
  wait "$launcher" 2>/dev/null || true
fi
program_pid=

if [ -f "$work/trace.txt" ]; then
  # Files opened successfully (the result is not -1).
  grep -E 'open(at)?\(' "$work/trace.txt" | grep -v '= -1 ' | grep -o '"[^"]*"' | tr -d '"' | sort -u \
    >"$work/opened.txt"
  echo "shipped files the program read:"
  grep -F "$shipped/" "$work/opened.txt" | sed "s|^$root||" || fail "the program read nothing of $shipped"
  from_tree=$(grep -e "^$build/" -e "^$source/" "$work/opened.txt" || true)
  [ -z "$from_tree" ] || fail "the unpacked program read files of the build or source tree: $from_tree"
fi
# The import tool finds its drawing script in the unpacked data folder: a DXF drawing of one line
# becomes a picture in the temp folder of the writable folder it is given, as the program gives it.
if /usr/bin/python3 -c 'import ezdxf, matplotlib' 2>/dev/null; then
  printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n100.0\n21\n50.0\n31\n0.0\n0\nENDSEC\n0\nEOF\n' \
    >"$work/line.dxf"
  mkdir -p "$work/tool-writable"
  if env -i PATH=/usr/bin:/bin HOME="$home" KELVOR_WRITABLE_FOLDER="$work/tool-writable" \
       ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
       "$root/usr/lib/kelvor/bgx" "$work/line.dxf" && [ -s "$work/tool-writable/temp/line.png" ]; then
    echo "the unpacked import tool drew a DXF drawing with its script from /usr/share/kelvor/Systems"
  else
    fail "the unpacked import tool did not draw a DXF drawing"
  fi
else
  echo "python3-ezdxf or python3-matplotlib is not installed: the unpacked import tool is not run on a drawing"
fi

find "$root" -printf '%P %s\n' | sort >"$work/root-after.txt"
if ! diff "$work/root-before.txt" "$work/root-after.txt"; then
  fail "the program wrote below the unpacked /usr"
fi
[ -d "$data_home" ] || fail "the program made no data folder in the empty home"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the package passed every check"
