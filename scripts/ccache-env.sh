# shellcheck shell=bash
# Sourced by every script that configures a build: compiles go through ccache,
# whose cache stays in the user's cache folder (ccache's default,
# ~/.cache/ccache) from one run to the next. Precompiled headers are cached
# only with the sloppiness below; it is added to whatever the user's
# ccache.conf sets, through the environment, so that file is never changed and
# need not exist.
command -v ccache >/dev/null || {
  echo "ccache not found (Debian package ccache; scripts/setup.sh installs it)" >&2
  exit 2
}
ccache_sloppiness=$(ccache --get-config sloppiness 2>/dev/null || true)
export CCACHE_SLOPPINESS="${ccache_sloppiness:+$ccache_sloppiness,}pch_defines,time_macros"
unset ccache_sloppiness
# Paths inside the checkout are hashed relative to it, and the build folder's
# own path not at all, so a fresh clone anywhere finds what the last one
# stored (sourced from the checkout's root).
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
