#!/usr/bin/env bash
# Compiler launcher of the targets with a precompiled header, in front of the
# build's own launcher (ccache): pch-launcher.sh LAUNCHER COMPILER ARG...
#
# A precompiled header restored from ccache must serve every checkout, and its
# users must find their objects in the cache from any checkout. Two things
# stand in the way, and this script mends both:
#  - CMake names the precompiled header by its absolute path after -Xclang,
#    where ccache does not make paths relative to its base folder. Such paths
#    inside the build folder (the working folder of every compile) are made
#    relative here.
#  - clang writes the absolute path of the build folder into the header it
#    compiles and refuses it when that path is gone, and GCC's header differs
#    from one compile to the next. So clang compiles its header itself, never
#    from the cache, and for both compilers the header gets a checksum file
#    (HEADER.sum) over what went into it: the compiler, its arguments and the
#    contents of every file it read, with the paths of the checkout and the
#    build folder left out. ccache hashes that file in place of the header
#    (CCACHE_PCH_EXTSUM), so the users' objects hit wherever the header was
#    compiled.
set -euo pipefail
launcher=$1
shift
args=()
prev=
producer=0
direct=0
out=
depfile=
for a in "$@"; do
  if [ "$prev" = -Xclang ]; then
    [[ $a == "$PWD"/* ]] && a=${a#"$PWD"/}
    [ "$a" = -emit-pch ] && direct=1
  fi
  case $prev in
    -o) out=$a ;;
    -MF) depfile=$a ;;
    -x) [ "$a" = c++-header ] && producer=1 ;;
  esac
  args+=("$a")
  prev=$a
done
export CCACHE_PCH_EXTSUM=1
if [ $producer = 0 ] || [ -z "$out" ] || [ -z "$depfile" ]; then
  exec "$launcher" "${args[@]}"
fi

# A checksum left from an earlier header must never describe a new one.
rm -f "$out.sum"
if [ $direct = 1 ]; then
  "${args[@]}"
else
  "$launcher" "${args[@]}"
fi
# A path as a sed pattern that matches it literally.
literal() { printf '%s' "$1" | sed 's/[][\\.*^$|]/\\&/g'; }
normal() {
  sed -e "s|$(literal "$PWD")|@BUILD@|g" \
    ${CCACHE_BASEDIR:+-e "s|$(literal "$CCACHE_BASEDIR")|@SOURCE@|g"}
}
{
  "${args[0]}" --version
  printf '%s\n' "${args[@]:1}"
  # The make rule's prerequisites, one a line.
  sed -e 's/^[^:]*://' -e 's/\\$//' "$depfile" | tr -s ' \t' '\n\n' | sed '/^$/d' | sort -u |
    tr '\n' '\0' | xargs -0 sha256sum
} | normal | sha256sum >"$out.sum.tmp"
mv "$out.sum.tmp" "$out.sum"
