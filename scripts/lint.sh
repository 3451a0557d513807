#!/usr/bin/env bash
# The static checks: clang-format over every C++ file (no file may differ
# from its formatted self) and clang-tidy with .clang-tidy over src/, using
# the compile commands of a clang build folder (TIDY_BUILD_DIR, default the
# sanitizer build build-asan-clang/ that `scripts/test.sh --sanitize` makes;
# configured here through ccache when it is missing; units that passed with the
# same inputs before are skipped, see scripts/tidy.py). Both treat every
# finding as an error.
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
    build=${TIDY_BUILD_DIR:-build-asan-clang}
    source scripts/ccache-env.sh
    [ -f "$build/compile_commands.json" ] || cmake --preset asan-clang -B "$build" >/dev/null
    # The compile commands read the precompiled headers and the generated moc
    # files; build those (only) when they are missing or stale.
    build_abs=$(realpath "$build")
    mapfile -t generated < <(grep -o -- '-include-pch -Xclang [^ ]*' "$build/compile_commands.json" |
      awk '{print $3}' | sort -u | sed "s|^$build_abs/||")
    cmake --build "$build" --target tessitor_ui_autogen tessitor_autogen "${generated[@]}" >/dev/null
    # Generated moc files are not ours; every file of src/ is checked. A unit
    # that passed before with the same inputs (every file it reads, its
    # command, clang-tidy and .clang-tidy) is not checked again; TIDY_CACHE=0
    # checks all.
    python3 scripts/tidy.py "$build" --jobs "${TIDY_JOBS:-2}" >"$build/clang-tidy.log" 2>&1 ||
      { grep -E "error:|warning:|^==|^clang-tidy" -A3 "$build/clang-tidy.log" | head -n 200; exit 1; }
    head -n 1 "$build/clang-tidy.log"
    ;;
  *)
    echo "unknown step $step" >&2
    exit 2
    ;;
  esac
done
