#!/usr/bin/env bash
# Shows that the package is reproducible: builds the Debian package of one commit (default HEAD) twice,
# each time from a fresh clone in a folder of its own and without the compiler cache, as ./package.sh
# builds it, and compares the two packages byte for byte.
#   tools/reproducible-package.sh [commit]
# Prints the SHA-256 of both packages; exit status 0 when they are the same, 1 when they differ (then
# diffoscope, where installed, says where).
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse "${1:-HEAD}")
work=$(mktemp -d /tmp/kelvor-reproducible-XXXXXX)
trap 'rm -rf "$work"' EXIT
jobs=${KELVOR_JOBS:-$(nproc)}

for run in first second; do
  echo "== $run build of $commit"
  git clone --quiet --no-hardlinks . "$work/$run/kelvor"
  git -C "$work/$run/kelvor" checkout --quiet "$commit"
  (
    cd "$work/$run/kelvor"
    export SOURCE_DATE_EPOCH
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export CCACHE_DISABLE=1
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_TESTS=OFF >/dev/null
    cmake --build build/release -j "$jobs" >"$work/$run.log" 2>&1 || { tail -n 40 "$work/$run.log"; exit 1; }
    cpack --config build/release/CPackConfig.cmake -B build/package >>"$work/$run.log" 2>&1
  )
done

first=("$work"/first/kelvor/build/package/kelvor_*.deb)
second=("$work"/second/kelvor/build/package/kelvor_*.deb)
(cd "$work" && sha256sum "${first[0]#"$work/"}" "${second[0]#"$work/"}")
if cmp -s "${first[0]}" "${second[0]}"; then
  echo "the two builds of $commit gave the same package"
  exit 0
fi
echo "the two builds of $commit gave different packages"
if command -v diffoscope >/dev/null; then
  diffoscope "${first[0]}" "${second[0]}" || true
fi
exit 1
