#!/usr/bin/env bash
# Compiles the Windows side of the program, syntax only, with Debian's
# mingw-w64 cross compiler, so code that no Linux build sees cannot rot. It
# checks every source of src/ that has `_WIN32` code. Windows-only code lives
# in Qt-free files (there is no Qt for the cross compiler here): a file that
# includes Qt and has a Windows-only branch is refused.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=${MINGW_CXX:-x86_64-w64-mingw32-g++}
command -v "$cxx" >/dev/null || {
  echo "$cxx not found (Debian package g++-mingw-w64-x86-64)" >&2
  exit 2
}

# pugixml is header-compatible; its two headers are taken alone, since the
# rest of /usr/include belongs to Linux's C library.
headers=$(mktemp -d)
trap 'rm -rf "$headers"' EXIT
ln -s /usr/include/pugixml.hpp /usr/include/pugiconfig.hpp "$headers"/

status=0
checked=0
while IFS= read -r file; do
  if grep -q '^#include <Q' "$file"; then
    if grep -Eq '^#if(def _WIN32| *defined *\(? *_WIN32)' "$file"; then
      echo "$file: Windows-only code in a file that includes Qt; move it into a Qt-free file" >&2
      status=1
    fi
    continue
  fi
  checked=$((checked + 1))
  "$cxx" -fsyntax-only -std=c++20 -Wall -Wextra -Wpedantic -Werror -Isrc -isystem "$headers" \
    "$file" || status=1
done < <(git ls-files 'src/*.cpp' | xargs grep -l '_WIN32')

[ "$checked" -gt 0 ] || {
  echo "no source with Windows code found" >&2
  exit 2
}
[ "$status" -eq 0 ] && echo "Windows syntax: $checked files clean"
exit "$status"
