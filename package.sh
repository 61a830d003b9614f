#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and makes its Debian package,
# build/package/kelvor_<version>_<arch>.deb; install it with  sudo apt install ./build/package/kelvor_*.deb
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh package
# Built as Debian builds a package (the flags of dpkg-buildflags, stripped binaries) and reproducible: the
# files' times and the manual's date are the time of the last commit, so that two builds of one commit give
# the same package bytes (tools/reproducible-package.sh shows it).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_TESTS=OFF >/dev/null
cmake --build build/release
rm -f build/package/kelvor_*.deb
cpack --config build/release/CPackConfig.cmake -B build/package
ls build/package/kelvor_*.deb
