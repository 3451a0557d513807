#!/usr/bin/env bash
# Whole-command timing, side by side in one run: `tessitor-cli build` of the
# largest configuration the editors allow, from process start to exit, with
# the documents' checks and with --no-check, against `xmllint --noout` merely
# parsing the same three documents.
#   bench/compare_build_xmllint.sh [BUILD_DIR] [RUNS]
# BUILD_DIR is a Release build with -DTESSITOR_BENCH=ON (default build-release).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-release}
runs=${2:-30}
cli="$build_dir/bin/tessitor-cli"
gen="$build_dir/bin/image_build_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" --generate "$work/cfg" 1024
docs=("$work/cfg/ParGen.xml" "$work/cfg/MQTT_Set_Topic.xml" "$work/cfg/SNMP_Manager.xml")

"$cli" build "$work/cfg" --out "$work/bin" >/dev/null  # warm the file cache
xmllint --noout "${docs[@]}"

now() { date +%s%N; }
build_ns=0
nocheck_ns=0
lint_ns=0
# Alternate the two so that both see the same machine load.
for _ in $(seq "$runs"); do
  t0=$(now); "$cli" build "$work/cfg" --out "$work/bin" >/dev/null; t1=$(now)
  xmllint --noout "${docs[@]}"; t2=$(now)
  "$cli" build --no-check "$work/cfg" --out "$work/bin" >/dev/null; t3=$(now)
  build_ns=$((build_ns + t1 - t0))
  lint_ns=$((lint_ns + t2 - t1))
  nocheck_ns=$((nocheck_ns + t3 - t2))
done
awk -v b="$build_ns" -v c="$nocheck_ns" -v l="$lint_ns" -v n="$runs" 'BEGIN {
  printf "documents: %s\n", "1024 publish + 1024 subscribe rows, 512 v3 requests, 4 x 4 KB certificates"
  printf "tessitor-cli build (check, parse, build, write both files): %.2f ms per run\n", b / n / 1e6
  printf "tessitor-cli build --no-check (parse, build, write):       %.2f ms per run\n", c / n / 1e6
  printf "xmllint --noout (parse only, same three documents):  %.2f ms per run\n", l / n / 1e6
  printf "ratio build / xmllint: %.2f (--no-check: %.2f)\n", b / l, c / l
}'
ls -l "$work/bin"
