#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs each for SECONDS (default 300) from
# its seed corpus in fuzz/corpus/, with the documents' dictionary. A crash,
# leak, time-out or sanitizer report fails the run; the input that caused it
# is left in build-fuzz/findings/. Seeds in the repository are never changed:
# each run grows a working copy in build-fuzz/corpus/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(language_file settings par_gen topic request image_build
                                    image_inspect small_parsers)
build=${FUZZ_BUILD_DIR:-build-fuzz}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSITOR_FUZZ=ON -DTESSITOR_TESTS=OFF -DTESSITOR_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-2}" --target $(printf '%s_fuzz ' "${targets[@]}")

mkdir -p "$build/findings"
failed=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  max_len=()
  # The decoder needs room for a topic area with its tables.
  [ "$t" = image_inspect ] && max_len=(-max_len=81920)
  [ "$t" = image_build ] && max_len=(-max_len=65536)
  echo "== $t: ${seconds}s"
  if ! "$build/bin/${t}_fuzz" "$corpus" "fuzz/corpus/$t" -dict=fuzz/tessitor.dict \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/${t}-" "${max_len[@]}" >"$build/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 60 "$build/$t.log"
  fi
  # Inputs run, inputs a second and the coverage reached.
  grep -E "^#[0-9]+[[:space:]]+DONE" "$build/$t.log" | tail -n 1 || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
