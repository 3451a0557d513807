#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize the same tests run in
# an address and undefined-behaviour sanitizer build (build-asan/); with
# --clang in a build by clang with the same warnings (build-clang/).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=build-asan BUILD_TYPE=Debug
  bash scripts/build.sh -DTESSITOR_SANITIZE=ON
elif [ "${1:-}" = "--clang" ]; then
  export BUILD_DIR=build-clang
  bash scripts/build.sh -DCMAKE_CXX_COMPILER=clang++
else
  bash scripts/build.sh
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j2
