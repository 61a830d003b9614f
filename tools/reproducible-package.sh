#!/usr/bin/env bash
# Shows that the package is reproducible: builds the Debian package of one commit (default HEAD) twice, at
# once, each from a fresh clone in a folder of its own and without the compiler cache, as ./package.sh
# builds it, and compares the two packages byte for byte. The two packages are left in
# build/reproducible/first.deb and second.deb.
#   tools/reproducible-package.sh [commit]
# Prints the SHA-256 of both packages; exit status 0 when they are the same, 1 when they differ (then
# diffoscope, where installed, says where). KELVOR_JOBS sets the compile jobs of each build.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse "${1:-HEAD}")
work=$(mktemp -d /tmp/kelvor-reproducible-XXXXXX)
trap 'rm -rf "$work"' EXIT
jobs=${KELVOR_JOBS:-$(( ($(nproc) + 1) / 2 ))}
kept=build/reproducible
mkdir -p "$kept"

build_package() {
  local run=$1
  git clone --quiet --no-hardlinks . "$work/$run/kelvor"
  git -C "$work/$run/kelvor" checkout --quiet "$commit"
  cd "$work/$run/kelvor"
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH CCACHE_DISABLE=1
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_TESTS=OFF >"$work/$run.log" 2>&1
  cmake --build build/release -j "$jobs" >>"$work/$run.log" 2>&1
  cpack --config build/release/CPackConfig.cmake -B build/package >>"$work/$run.log" 2>&1
}

echo "== two builds of $commit, from clones in $work/first and $work/second"
(build_package first) &
first_pid=$!
(build_package second) &
second_pid=$!
status=0
wait "$first_pid" || status=1
wait "$second_pid" || status=1
if [ $status -ne 0 ]; then
  tail -n 40 "$work/first.log" "$work/second.log"
  echo "a build failed"
  exit 1
fi

first=("$work"/first/kelvor/build/package/kelvor_*.deb)
second=("$work"/second/kelvor/build/package/kelvor_*.deb)
cp "${first[0]}" "$kept/first.deb"
cp "${second[0]}" "$kept/second.deb"
(cd "$work" && sha256sum "${first[0]#"$work/"}" "${second[0]#"$work/"}")
if cmp -s "${first[0]}" "${second[0]}"; then
  echo "the two builds of $commit gave the same package ($kept/first.deb, $kept/second.deb)"
  exit 0
fi
echo "the two builds of $commit gave different packages"
if command -v diffoscope >/dev/null; then
  diffoscope "${first[0]}" "${second[0]}" || true
fi
exit 1
