#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and makes its Debian package,
# build/package/kelvor_<version>_<arch>.deb; install it with  sudo apt install ./build/package/kelvor_*.deb
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh package
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_TESTS=OFF >/dev/null
cmake --build build/release
rm -f build/package/kelvor_*.deb
cpack --config build/release/CPackConfig.cmake -B build/package
ls build/package/kelvor_*.deb
