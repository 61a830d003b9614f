#!/usr/bin/env bash
# Makes the Debian package from a build tree (cpack, no second build) and checks it as a user's machine and
# a Debian maintainer meet it, in three parts that CTest runs as three tests:
# - make: packs the tree twice (the bytes must be the same), lists the package, checks its contents and
#   control fields, and leaves it in <build tree>/package-check for the others, which unpack it into a
#   temporary root of their own;
# - lint: lintian (pedantic, every tag shown), hardening-check on the installed binaries, the fonts of the
#   manual against the copyright file, the desktop entry, the software-centre metadata and the file types;
# - run: runs what is unpacked:
#   - the program's command line without a display (--help, --version, an option it does not know);
#   - the program with no home folder it can make its folder in, answering its message as a user does;
#   - a working session of the program with an empty home, on the offscreen platform, without network and
#     under strace, driven by the hand (ProgramHand.cpp) through its menus and file dialogs: a new project
#     saved, opened again, a DXF drawing imported as a location map; it reads the unpacked data, writes
#     nothing below the unpacked /usr and nothing in the home folder outside its own folder;
#   - the import tool on a drawing, as the program starts it and on its own.
# Every wait is on what the program does (its end, the hand's steps), bounded only against a hang.
#   CheckPackage.sh make|lint|run <build tree> <source tree> <hand library> <build type>
# Exit 77 (skipped) where the package tools are missing or the package was not made.
set -euo pipefail
part=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
hand_library=$4
build_type=${5:-}
shared=$build/package-check
deb=$shared/kelvor.deb

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (Debian packages dpkg and dpkg-dev): the package is not made or checked"
    exit 77
  fi
done
if [ "$part" != make ] && [ ! -f "$deb" ]; then
  echo "SKIPPED: the package was not made (the test Package.Deb makes it)"
  exit 77
fi

work=$(mktemp -d /tmp/kelvor-package-XXXXXX)
# Readable by the account without a home the program is started as below.
chmod 755 "$work"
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
# A bound no run of the program reaches unless it hangs.
hang_seconds=900

# Waits for the process to end, at most hang_seconds (then it is killed); its exit status is in $ended.
wait_end() {
  local pid=$1
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt $((hang_seconds * 5)) ]; do
    sleep 0.2
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  ended=0
  wait "$pid" 2>/dev/null || ended=$?
}

root=$work/root
[ "$part" = make ] || dpkg-deb -x "$deb" "$root"

# Makes the package, checks it and leaves it for the other parts.
make_part() {
  rm -rf "$shared"
  # A faster compression than the release package's: the test only reads the package back.
  pack() {
    if ! cpack --config "$build/CPackConfig.cmake" -B "$1" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
         >"$1.log" 2>&1; then
      cat "$1.log"
      echo "FAIL: cpack could not make the package"
      exit 1
    fi
  }
  # Packed twice at once, a second apart: every packed file carries the time the sources were last changed,
  # whenever the package is made, so the two must be the same bytes.
  pack "$work/out" &
  first_pack=$!
  sleep 1
  pack "$work/again" &
  second_pack=$!
  wait "$first_pack"
  wait "$second_pack"
  debs=("$work"/out/kelvor_*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    ls -l "$work/out"
    echo "FAIL: cpack made no single kelvor_<version>_<arch>.deb"
    exit 1
  fi
  packed=${debs[0]}
  version=$(dpkg-deb -f "$packed" Version)
  arch=$(dpkg-deb -f "$packed" Architecture)
  [ "$(basename "$packed")" = "kelvor_${version}_${arch}.deb" ] || fail "package file named $(basename "$packed")"
  echo "== $(basename "$packed"), $(stat -c %s "$packed") bytes"
  dpkg-deb -f "$packed" Package Version Architecture Depends Recommends

  echo "== the second packing of the tree"
  sha256sum "$packed" "$work"/again/kelvor_*.deb | sed "s|$work/||"
  cmp -s "$packed" "$work/again/$(basename "$packed")" || fail "two packings of one tree differ"

  echo "== contents"
  dpkg-deb -c "$packed" | tee "$work/contents.txt"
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
    ./usr/share/man/man1/kelvor.1.gz
    ./usr/share/man/ja/man1/kelvor.1.gz
    ./usr/share/doc/kelvor/copyright
    ./usr/share/doc/kelvor/changelog.gz
  )
  for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/paths.txt" || fail "the package lacks $path"
  done
  outside=$(grep -v -e '^\./usr/' -e '^\./usr$' -e '^\.$' "$work/paths.txt" || true)
  [ -z "$outside" ] || fail "the package installs outside /usr: $outside"
  # No file of the test tree's own (test programs, settings a run left) rides along.
  extra=$(grep -E '_tests$|setting\.bin|geocache|/temp/|matplotlib|QtProject' "$work/paths.txt" || true)
  [ -z "$extra" ] || fail "the package holds build leftovers: $extra"

  echo "== control fields"
  depends=$(dpkg-deb -f "$packed" Depends)
  recommends=$(dpkg-deb -f "$packed" Recommends)
  for package in libqt6widgets6 libqt6gui6 libexiv2-27 libcurl4 libzip4 libpugixml1v5 fonts-ipafont-gothic \
                 fonts-ipafont-mincho qt6-translations-l10n; do
    grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
  done
  for package in python3-ezdxf python3-matplotlib; do
    grep -q "\b$package\b" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
  done

  # The package for the other parts.
  mkdir -p "$shared"
  cp "$packed" "$deb"
}

# What a Debian maintainer runs on the package.
lint_part() {
  # lintian reads the whole program for several seconds: it runs beside the other checks and its findings
  # are judged at the end.
  lintian_pid=
  if command -v lintian >/dev/null; then
    # Running as root (the test machines do) makes lintian refuse without --allow-root.
    lintian --allow-root --pedantic -I --tag-display-limit 0 --fail-on none "$deb" >"$work/lintian.txt" 2>&1 &
    lintian_pid=$!
  else
    echo "lintian is not installed (Debian package lintian): the package's lint is not checked"
  fi

  if command -v hardening-check >/dev/null; then
    echo "== hardening-check"
    # _FORTIFY_SOURCE needs an optimised build: a Debug tree is checked for everything else.
    skip=()
    if [ "$build_type" = Debug ]; then
      skip=(--nofortify)
      echo "(a $build_type tree: _FORTIFY_SOURCE is not checked)"
    fi
    # hardening-check disassembles the whole binary only to look for stack clash probes, whose absence it
    # reports as unknown and never fails on; the program's disassembly costs more than all its other checks
    # together. Its objdump gives no disassembly: every verdict it makes reads the ELF headers, the dynamic
    # section, the notes and the symbols as before.
    objdump_program=$(command -v objdump)
    mkdir "$work/no-disassembly"
    printf '#!/bin/sh\n[ "$1" = -d ] && exit 0\nexec %q "$@"\n' "$objdump_program" >"$work/no-disassembly/objdump"
    chmod 755 "$work/no-disassembly/objdump"
    for binary in "$root/usr/bin/kelvor" "$root/usr/lib/kelvor/bgx"; do
      PATH="$work/no-disassembly:$PATH" hardening-check "${skip[@]}" --nocfprotection "$binary" | sed "s|$root||" ||
        fail "hardening-check finds ${binary#"$root"} unhardened"
      file -b "$binary" | grep -q ', stripped' || fail "${binary#"$root"} is not stripped"
    done
  else
    echo "hardening-check is not installed (Debian package devscripts): the binaries' hardening is not checked"
  fi

  echo "== the manual's fonts and the copyright file"
  manual="$root/usr/share/kelvor/Manual/ケルヴォルVer2取扱い説明書.pdf"
  copyright=$root/usr/share/doc/kelvor/copyright
  if command -v pdffonts >/dev/null; then
    fonts=$(pdffonts "$manual" | tail -n +3 | awk '{print $1}' | sed 's/^[A-Z]\{6\}+//' | sort -u)
    echo "$fonts"
    [ -n "$fonts" ] || fail "pdffonts finds no font in the manual"
    for font in $fonts; do
      grep -qF "$font" "$copyright" || fail "the copyright file does not name the manual's font $font"
    done
    grep -q '^License: IPA-1' "$copyright" || fail "the copyright file lacks the IPA font licence"
  else
    echo "pdffonts is not installed (Debian package poppler-utils): the manual's fonts are not checked"
  fi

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

  if [ -n "$lintian_pid" ]; then
    echo "== lintian --pedantic -I"
    lintian_status=0
    wait "$lintian_pid" || lintian_status=$?
    cat "$work/lintian.txt"
    [ "$lintian_status" -eq 0 ] || fail "lintian ended with $lintian_status"
    # The tags the README names as waiting for the owner's decision (the maintainer's and the homepage's
    # stand-ins, the licence) are shown but do not fail the package; any other error or warning does.
    waiting=$(sed -n '/^### Lintian tags waiting for the owner/,/^#/p' "$source/README.md" |
              sed -n 's/^- `\([a-z0-9-]*\)`.*/\1/p')
    while read -r severity tag; do
      grep -qxF "$tag" <<<"$waiting" || fail "lintian: $severity $tag"
    done < <(sed -n 's/^\([EW]\): kelvor[^:]*: \([a-z0-9-]*\).*/\1 \2/p' "$work/lintian.txt" | sort -u)
  fi
}

# What the unpacked files do when they run.
run_part() {
  find "$root" -printf '%P %s\n' | sort >"$work/root-before.txt"
  sanitizers=(ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")

  echo "== the command line, without a display"
  version=$(dpkg-deb -f "$deb" Version)
  # Nothing of a desktop session: no DISPLAY, no platform.
  command_line() {
    local expected_status=$1
    shift
    local status=0
    env -i PATH=/usr/bin:/bin HOME="$work/no-display-home" LANG=C.UTF-8 "${sanitizers[@]}" \
      "$root/usr/bin/kelvor" "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
    echo "\$ kelvor $* -> exit status $status"
    sed 's/^/  stdout: /' "$work/out.txt"
    sed 's/^/  stderr: /' "$work/err.txt"
    [ "$status" -eq "$expected_status" ] || fail "kelvor $* ended with $status, not $expected_status"
  }
  command_line 0 --help
  grep -q '^usage: kelvor ' "$work/out.txt" || fail "--help prints no usage line"
  grep -qF -- '--version' "$work/out.txt" || fail "--help does not name --version"
  [ ! -s "$work/err.txt" ] || fail "--help writes to standard error"
  command_line 0 --version
  [ "$(cat "$work/out.txt")" = "kelvor $version" ] || fail "--version does not print kelvor $version"
  [ ! -s "$work/err.txt" ] || fail "--version writes to standard error"
  command_line 2 --frobnicate
  [ ! -s "$work/out.txt" ] || fail "a refused option writes to standard output"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "a refused option is not told on one line"
  grep -qF -e "'--frobnicate'" "$work/err.txt" && grep -qF 'usage: kelvor ' "$work/err.txt" ||
    fail "the refusal does not name the option and give the usage"
  [ ! -e "$work/no-display-home" ] || fail "the command line made a folder in the home"

  # The hand, copied where every account may read it.
  cp "$hand_library" "$work/hand.so"
  chmod 644 "$work/hand.so"
  # The hand is loaded into the program before its sanitiser runtime; the sanitisers are told to allow it.
  hand_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

  echo "== a start with no folder the program can make"
  # The program answers on the offscreen platform; its message box is read and answered by the hand.
  #   no_folder <name> <folder it cannot make> <variables of the environment...> [-- <wrapper command...>]
  no_folder() {
    local name=$1 expected_folder=$2
    shift 2
    local variables=() wrapper=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
      variables+=("$1")
      shift
    done
    [ $# -eq 0 ] || shift
    wrapper=("$@")
    env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "${variables[@]}" KELVOR_HAND=answer \
      ASAN_OPTIONS="$hand_asan" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
      "${wrapper[@]}" env LD_PRELOAD="$work/hand.so" "$root/usr/bin/kelvor" >"$work/no-folder.log" 2>&1 &
    program_pid=$!
    wait_end "$program_pid"
    program_pid=
    echo "$name: exit status $ended"
    grep '^hand: message: ' "$work/no-folder.log" | sed 's/^/  /' || true
    if ! grep -qF "書き込めないため、ケルヴォルを起動できません。\\n\\n$expected_folder\\n" \
           "$work/no-folder.log"; then
      cat "$work/no-folder.log"
      fail "$name: the program does not name the folder $expected_folder it cannot make"
    fi
    if grep -q '^hand: message: すでに' "$work/no-folder.log"; then
      fail "$name: the program says it already runs"
    fi
    [ "$ended" -eq 1 ] || fail "$name: the program ended with $ended, not 1"
  }
  # The home's .local/share is a file.
  mkdir -p "$work/blocked-home/.local"
  : >"$work/blocked-home/.local/share"
  mkdir -m 700 "$work/runtime-root"
  no_folder "a home whose .local/share is a file" "$work/blocked-home/.local/share/kelvor/" \
    HOME="$work/blocked-home" XDG_RUNTIME_DIR="$work/runtime-root"
  # HOME unset, for an account whose home cannot be made (the system's nobody: /nonexistent).
  nobody_home=$(getent passwd nobody | cut -d: -f6 || true)
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && [ -n "$nobody_home" ] &&
     ! "${as_nobody[@]}" mkdir -p "$nobody_home/.local/share/kelvor" 2>/dev/null; then
    mkdir -m 700 "$work/runtime-nobody"
    chown nobody "$work/runtime-nobody"
    no_folder "HOME unset, the account's home $nobody_home" "$nobody_home/.local/share/kelvor/" \
      XDG_RUNTIME_DIR="$work/runtime-nobody" -- "${as_nobody[@]}"
  else
    echo "not root, or no account whose home cannot be made: the start with HOME unset is not run"
  fi

  echo "== a working session of the unpacked program, driven by the hand"
  home=$work/home
  data_home=$home/.local/share/kelvor
  shipped=$root/usr/share/kelvor
  mkdir -p "$home/.config" "$home/Documents" "$work/runtime" "$work/projects"
  chmod 700 "$work/runtime"
  echo "the user's own" >"$home/Documents/notes.txt"
  # Nothing may leave the machine: the program starts on the web map, whose tiles it asks for at once. A
  # network namespace of its own has no network; where one cannot be made, the tile list points at a port
  # of this machine where nothing listens.
  isolate=()
  if unshare -n true 2>/dev/null; then
    isolate=(unshare -n)
  else
    echo "no network namespace can be made here: the program's tile list points at 127.0.0.1:9 instead"
    mkdir -p "$data_home"
    printf '{ "%s", "http://127.0.0.1:9", "/xyz/%s", ".png", 2, 18, false }\r\n' \
      標準地図 std 淡色地図 pale 写真 seamlessphoto >"$data_home/TileSiteList.txt"
  fi
  printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n100.0\n21\n50.0\n31\n0.0\n0\nENDSEC\n0\nEOF\n' \
    >"$work/line.dxf"
  # Folders by name (a file made in one changes its time), files by size and time.
  list_home() {
    find "$home" -mindepth 1 \( -type d -printf '%P/\n' \) -o -printf '%P %s %T@\n' | sort
  }
  list_home >"$work/home-before.txt"
  tracer=()
  session_asan=$hand_asan
  if command -v strace >/dev/null; then
    # LeakSanitizer cannot work under ptrace: leaks are the unit tests' business.
    session_asan="$hand_asan:detect_leaks=0"
    # One file per process (-ff): a call another process interrupts is not split over two lines, the first
    # without its result, which would count a failed open as a file read.
    mkdir "$work/trace"
    tracer=(strace -ff -qq -e trace=open,openat,execve,renameat2 -o "$work/trace/process")
    strace --seccomp-bpf -f -qq -e trace=open true 2>/dev/null && tracer=(strace --seccomp-bpf "${tracer[@]:1}")
  else
    echo "strace is not installed: which files the program opens is not checked"
  fi
  # The new project's folder is made by the program in $work/projects.
  project=$work/projects/site/site.kvr2
  mkdir -p "$work/projects"
  # An empty home and nothing of the calling environment but what a desktop session gives.
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
    ASAN_OPTIONS="$session_asan" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    KELVOR_HAND=work KELVOR_HAND_PROJECT="$project" KELVOR_HAND_DRAWING="$work/line.dxf" \
    "${isolate[@]}" "${tracer[@]}" env LD_PRELOAD="$work/hand.so" "$root/usr/bin/kelvor" >"$work/program.log" 2>&1 &
  program_pid=$!
  # The session ends the program itself (ファイル → 終了).
  wait_end "$program_pid"
  program_pid=
  sed -n 's/^hand: /  hand: /p' "$work/program.log"
  if ! grep -q '^hand: done$' "$work/program.log" || grep -q '^hand: FAIL' "$work/program.log"; then
    cat "$work/program.log"
    fail "the hand did not finish the session"
  fi
  [ "$ended" -eq 0 ] || { tail -n 40 "$work/program.log"; fail "the program ended the session with $ended"; }
  grep -q '^hand: message: ' "$work/program.log" && fail "the session was told a message"
  [ -f "$project" ] || fail "the session saved no project $project"
  maps=$(find "$(dirname "$project")/map" -type f 2>/dev/null | wc -l)
  [ "$maps" -ge 1 ] || fail "the drawing was not imported as a map of the project"
  list_home >"$work/home-after.txt"
  echo "the home folder before the session:"
  sed 's/^/  /' "$work/home-before.txt"
  echo "the home folder after the session:"
  sed 's/^/  /' "$work/home-after.txt"
  changed=$(diff "$work/home-before.txt" "$work/home-after.txt" | sed -n 's/^[<>] //p' | awk '{print $1}' |
            grep -v -e '^\.local/$' -e '^\.local/share/$' -e '^\.local/share/kelvor/' | sort -u || true)
  [ -z "$changed" ] || fail "the session changed the home folder outside ~/.local/share/kelvor: $changed"
  [ -f "$data_home/QtProject.conf" ] || fail "the file dialogs kept their settings nowhere in $data_home"
  [ -d "$data_home/matplotlib" ] || fail "the drawing's script kept its settings nowhere in $data_home"

  if [ -d "$work/trace" ]; then
    # Files opened successfully (the result is not -1).
    cat "$work"/trace/process.* >"$work/trace.txt"
    grep -E 'open(at)?\(' "$work/trace.txt" | grep -v '= -1 ' | grep -o '"[^"]*"' | tr -d '"' | sort -u \
      >"$work/opened.txt"
    # The lock file is made under a name of its own beside its place and renamed into it.
    grep -qF ", \"$data_home/kelvor.lock\", RENAME_NOREPLACE) = 0" "$work/trace.txt" ||
      fail "the program made no lock in $data_home"
    echo "shipped files the program read:"
    grep -F "$shipped/" "$work/opened.txt" | sed "s|^$root||" || fail "the program read nothing of $shipped"
    from_tree=$(grep -e "^$build/" -e "^$source/" "$work/opened.txt" || true)
    [ -z "$from_tree" ] || fail "the unpacked program read files of the build or source tree: $from_tree"
  fi

  echo "== the unpacked import tool"
  # As the program starts it: a DXF drawing of one line becomes a picture in the temp folder of the writable
  # folder it is given. On its own: in the program's own folder of the home, and nowhere else there.
  # Found, not imported: importing matplotlib costs a second, and the runs below import both.
  if /usr/bin/python3 -c 'import importlib.util as u, sys; sys.exit(not (u.find_spec("ezdxf") and u.find_spec("matplotlib")))' \
       2>/dev/null; then
    mkdir -p "$work/tool-writable" "$work/tool-home"
    if env -i PATH=/usr/bin:/bin HOME="$work/tool-home" KELVOR_WRITABLE_FOLDER="$work/tool-writable" "${sanitizers[@]}" \
         "$root/usr/lib/kelvor/bgx" "$work/line.dxf" && [ -s "$work/tool-writable/temp/line.png" ]; then
      echo "the unpacked import tool drew a DXF drawing with its script from /usr/share/kelvor/Systems"
    else
      fail "the unpacked import tool did not draw a DXF drawing"
    fi
    if env -i PATH=/usr/bin:/bin HOME="$work/tool-home" "${sanitizers[@]}" "$root/usr/lib/kelvor/bgx" "$work/line.dxf" &&
       [ -s "$work/tool-home/.local/share/kelvor/temp/line.png" ]; then
      echo "run on its own, it drew the drawing into ~/.local/share/kelvor/temp"
    else
      fail "the unpacked import tool run on its own did not draw into ~/.local/share/kelvor/temp"
    fi
    echo "the home folder after the import tool's runs:"
    find "$work/tool-home" -printf '  %P\n' | sort
    outside=$(find "$work/tool-home" -mindepth 1 -printf '%P\n' |
              grep -v -e '^\.local$' -e '^\.local/share$' -e '^\.local/share/kelvor' || true)
    [ -z "$outside" ] || fail "the import tool wrote in the home outside ~/.local/share/kelvor: $outside"
  else
    echo "python3-ezdxf or python3-matplotlib is not installed: the unpacked import tool is not run on a drawing"
  fi

  find "$root" -printf '%P %s\n' | sort >"$work/root-after.txt"
  if ! diff "$work/root-before.txt" "$work/root-after.txt"; then
    fail "the program wrote below the unpacked /usr"
  fi
}

case $part in
  make) make_part ;;
  lint) lint_part ;;
  run) run_part ;;
  *)
    echo "usage: CheckPackage.sh make|lint|run <build tree> <source tree> <hand library> <build type>"
    exit 2
    ;;
esac

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the package passed every check of this part ($part)"
