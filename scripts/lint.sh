#!/usr/bin/env bash
# The static checks: clang-format over every C++ file (no file may differ
# from its formatted self) and clang-tidy with .clang-tidy over src/, using
# the compile commands of a build folder (default build-clang/, which
# `scripts/test.sh --clang` makes). Both treat every finding as an error.
#   scripts/lint.sh [format|tidy]...
set -euo pipefail
cd "$(dirname "$0")/.."
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(format tidy)
for step in "${steps[@]}"; do
  case "$step" in
  format)
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    ;;
  tidy)
    build=${TIDY_BUILD_DIR:-build-clang}
    [ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 2; }
    # Generated moc files are not ours; every file of src/ is checked.
    run-clang-tidy -p "$build" -j "${TIDY_JOBS:-2}" -quiet "$(pwd)/src/" >"$build/clang-tidy.log" 2>&1 ||
      { grep -E "error:|warning:" -A3 "$build/clang-tidy.log" | head -n 200; exit 1; }
    ;;
  *)
    echo "unknown step $step" >&2
    exit 2
    ;;
  esac
done
