#!/usr/bin/env bash
# Takes the README's pictures: the main window, the communication, topic,
# request and update windows of the example configuration, in English and in
# German, into docs/screenshots/ (NAME-English.png, NAME-Deutsch.png). Runs
# the configurator built in BUILD_DIR (default build/) in a virtual X server
# (Xvfb), from a temporary folder of its own, so nothing of the user's or the
# build's is touched.
# Usage: scripts/screenshots.sh [BUILD_DIR]
# Needs: xvfb (xvfb-run), xdotool, imagemagick (import).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$root/docs/screenshots

for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || {
    echo "screenshots.sh: $tool is missing (scripts/setup.sh installs it)" >&2
    exit 2
  }
done
[ -x "$build/bin/tessitor" ] || {
  echo "screenshots.sh: no configurator in $build/bin (build it first)" >&2
  exit 2
}
if [ "${TESSITOR_SCREENSHOTS_XVFB:-}" != 1 ]; then
  exec env TESSITOR_SCREENSHOTS_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tessitor-shots-XXXXXX")
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"

# A window of the configurator other than `known`, once one is shown (large
# enough to be a window, not a tooltip or a list).
new_window() {
  local known=$1 id width height
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [[ " $known " == *" $id "* ]] && continue
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
      width=${WIDTH:-0} height=${HEIGHT:-0}
      if [ "$width" -ge 300 ] && [ "$height" -ge 150 ]; then
        echo "$id"
        return
      fi
    done
    sleep 0.1
  done
  echo "screenshots.sh: no window opened" >&2
  exit 1
}

shot() {
  sleep 1 # painted
  import -window "$2" "$out/$1-$language.png"
  echo "$out/$1-$language.png"
}

for language in English Deutsch; do
  place=$work/$language
  mkdir -p "$place/LANGUAGE" "$place/PROJECTS"
  cp "$build/bin/tessitor" "$place/"
  cp "$root"/data/LANGUAGE/* "$place/LANGUAGE/"
  cp -r "$root/examples/Demo" "$place/PROJECTS/Demo"
  cat >"$place/Tessitor.xml" <<XML
<Conf_Settings><lastproj><projectname>Demo</projectname></lastproj><lastlang><language>$language</language></lastlang></Conf_Settings>
XML
  "$place/tessitor" &
  pid=$!
  main=$(new_window "")
  shot main "$main"
  # Steps 2 to 5: the buttons down the left of the main window.
  step=1
  for name in communication topics requests update; do
    xdotool mousemove --window "$main" 165 $((112 + 44 * step + 18)) click 1
    # Out of the way, so no tooltip covers the picture.
    xdotool mousemove 1279 1023
    window=$(new_window "$main")
    shot "$name" "$window"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key Escape
    for _ in $(seq 50); do
      xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$window" || break
      sleep 0.1
    done
    step=$((step + 1))
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
done
