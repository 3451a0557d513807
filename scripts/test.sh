#!/usr/bin/env bash
# Sets up, builds and runs every test (GCC, RelWithDebInfo, build/). With
# --sanitize the same tests run in a clang Debug build with the address and
# undefined-behaviour sanitizers and warnings as errors (build-asan-clang/,
# preset asan-clang), whose compile commands `scripts/lint.sh tidy` reads;
# --clang is the same build.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
--sanitize | --clang)
  export PRESET=asan-clang BUILD_DIR=build-asan-clang
  ;;
"") ;;
*)
  echo "usage: scripts/test.sh [--sanitize | --clang]" >&2
  exit 2
  ;;
esac
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j2
