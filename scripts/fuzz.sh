#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers; preset fuzz, through ccache) into build-fuzz/ and runs each for
# SECONDS (default 300) from its seed corpus in fuzz/corpus/, with the
# documents' dictionary, two targets at a time (FUZZ_PARALLEL), one per core.
# A crash, leak, time-out or sanitizer report fails the run; the input that
# caused it is left in build-fuzz/findings/. Seeds in the repository are never
# changed: the inputs each run finds are kept in the user's cache folder
# (FUZZ_CORPUS, default ~/.cache/tessitor/fuzz-corpus), so a short run goes on
# from where the last one stopped instead of starting over from the seeds.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(language_file settings par_gen topic request image_build
                                    image_inspect small_parsers)
build=${FUZZ_BUILD_DIR:-build-fuzz}
parallel=${FUZZ_PARALLEL:-2}
bash scripts/setup.sh
source scripts/ccache-env.sh
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-2}" --target $(printf '%s_fuzz ' "${targets[@]}")

corpus_root=${FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/tessitor/fuzz-corpus}
mkdir -p "$build/findings"
# Runs one target; its exit status goes to $build/$t.status.
fuzz_one() {
  local t=$1 status=0
  local corpus="$corpus_root/$t"
  mkdir -p "$corpus"
  local max_len=()
  # The decoder needs room for a topic area with its tables.
  [ "$t" = image_inspect ] && max_len=(-max_len=81920)
  [ "$t" = image_build ] && max_len=(-max_len=65536)
  "$build/bin/${t}_fuzz" "$corpus" "fuzz/corpus/$t" -dict=fuzz/tessitor.dict \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/${t}-" "${max_len[@]}" >"$build/$t.log" 2>&1 || status=$?
  echo "$status" >"$build/$t.status"
}
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "== $t: ${seconds}s"
  rm -f "$build/$t.status"
  fuzz_one "$t" &
done
wait

failed=()
for t in "${targets[@]}"; do
  if [ "$(cat "$build/$t.status" 2>/dev/null)" != 0 ]; then
    failed+=("$t")
    echo "== $t failed:"
    tail -n 60 "$build/$t.log"
  fi
  # Inputs run, inputs a second and the coverage reached.
  echo "$t: $(grep -E "^#[0-9]+[[:space:]]+DONE" "$build/$t.log" | tail -n 1 || true)"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
