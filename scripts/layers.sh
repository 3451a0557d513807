#!/usr/bin/env bash
# Checks that every include of src/ points down the plan of the code: the
# folders stand in the order below, and every window file (one that a folder's
# CMakeLists.txt lists outside tessitor_core) stands above every core file. A
# file may include files of its own floor or of a lower one; an include that
# reaches up is printed as "file:line: includes target (folder up to folder)"
# and fails the check.
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first. docs/ARCHITECTURE.md describes each floor.
order=(common i18n grid workspace widgets mqtt params snmp image map live twin update app cli)

awk -v order="${order[*]}" '
  BEGIN {
    n = split(order, folders, " ")
    for (i = 1; i <= n; ++i) rank_of[folders[i]] = i
  }
  # Which files each folder lists in the core library.
  FILENAME ~ /CMakeLists\.txt$/ {
    if ($0 ~ /^target_sources\(/) in_core = ($0 ~ /tessitor_core/)
    else if ($0 ~ /^\)/) in_core = 0
    else if (in_core && $1 ~ /\.(h|cpp)$/) {
      folder = FILENAME; sub(/^src\//, "", folder); sub(/\/CMakeLists\.txt$/, "", folder)
      core[folder "/" $1] = 1
    }
    next
  }
  function rank(path,   folder) {
    folder = path; sub(/\/.*/, "", folder)
    if (!(folder in rank_of)) return -1
    return rank_of[folder] + (path in core ? 0 : 100)
  }
  function describe(path,   folder) {
    folder = path; sub(/\/.*/, "", folder)
    return folder (path in core ? "" : " windows")
  }
  /^#include "/ {
    file = FILENAME; sub(/^src\//, "", file)
    target = $2; gsub(/"/, "", target)
    if (rank(file) < 0) { printf "%s: folder not in the layer order of scripts/layers.sh\n", FILENAME; bad = 1; nextfile }
    rt = rank(target)
    if (rt < 0) next # a header of the tests or outside src/
    if (rt > rank(file)) {
      printf "%s:%d: includes %s (%s up to %s)\n", FILENAME, FNR, target, describe(file), describe(target)
      bad = 1
    }
  }
  END { exit bad }
' src/*/CMakeLists.txt $(find src -name '*.h' -o -name '*.cpp' | sort) && echo "layers: every include of src/ points down"
