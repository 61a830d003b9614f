#!/usr/bin/env bash
# Installs what is missing (test tools included), builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, builds the fuzz targets with clang, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVOR_SANITIZE=ON \
      -DKELVOR_FUZZ_BUILD_DIR="$PWD/build/fuzz" >/dev/null
cmake --build build/test
# The libFuzzer targets need clang: they are built in a tree of their own, and their tests only run them.
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 \
        -DCMAKE_C_FLAGS_RELEASE=-O1 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DKELVOR_FUZZ=ON -DKELVOR_TESTS=OFF >/dev/null
  cmake --build build/fuzz --target fuzzers
else
  echo "test.sh: clang is not installed: the fuzz targets are not built and their tests are skipped"
fi
# A block freed in a sanitised program is held back from reuse (quarantine) so that a use after the free
# is caught: 16 MB of the most recently freed blocks, not the default 256 MB. A test program that held a
# quarter of a gigabyte of freed blocks made every new small block on a fresh page, and on the virtual
# machines the tests run on a fresh page costs a trip through the hypervisor: the whole run took a tenth
# more processor time. A freed block over 128 KB (a picture, a page) is unmapped when it leaves the
# quarantine, so a use of it after that still stops the program.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:quarantine_size_mb=16"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# The helper programs the tests start (LibreOffice, python3, the PDF tools) take their memory from glibc's
# malloc: asked to back its large blocks with huge pages, they take far fewer page faults, which on a
# virtual machine cost most of a LibreOffice start.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cd build/test
# Three tests for every four cores: on the virtual machines the tests run on, every page-table change goes
# through the hypervisor, and the tests' page faults then slow each other down past six at once on eight
# cores (measured: ctest -j6 finished in 155-166 s where -j8 took 163-174 s, with a quarter less CPU).
cores=$(nproc)
jobs=$(( cores > 2 ? cores * 3 / 4 : cores ))
ctest --output-on-failure -j "$jobs" "$@"
