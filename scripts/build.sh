#!/usr/bin/env bash
# Sets up and builds a configure preset of CMakePresets.json through ccache:
# PRESET (default "default": GCC, RelWithDebInfo, every test, into build/),
# into the preset's folder or the one given by BUILD_DIR. BUILD_TYPE overrides
# the preset's build type; extra arguments go to CMake's configure step. In CI
# (CI=true) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/ccache-env.sh
preset=${PRESET:-default}
configure=(--preset "$preset")
[ -z "${BUILD_DIR:-}" ] || configure+=(-B "$BUILD_DIR")
[ -z "${BUILD_TYPE:-}" ] || configure+=(-DCMAKE_BUILD_TYPE="$BUILD_TYPE")
[ "${CI:-}" != "true" ] || configure+=(-DTESSITOR_WERROR=ON)
cmake "${configure[@]}" "$@" >/dev/null
if [ -n "${BUILD_DIR:-}" ]; then
  cmake --build "$BUILD_DIR"
else
  cmake --build --preset "$preset"
fi
