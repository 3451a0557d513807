#!/usr/bin/env bash
# Installs the build into a temporary prefix, makes the prefix read-only and
# runs the installed programs as an ordinary user (root is not stopped by
# permissions, so it drops to nobody): tessitor-cli --version and build of the
# installed example, then the configurator on the offscreen platform. All they
# write must land in the per-user folder; the prefix must stay as installed.
# Usage: install_test.sh BUILD_DIR [CMAKE]
set -euo pipefail
build=$1
cmake=${2:-cmake}

work=$(mktemp -d "${TMPDIR:-/tmp}/tessitor-install-XXXXXX")
gui_pid=
cleanup() {
  [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

chmod 755 "$work"
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# A language shipped with the program, so the lookup in the shipped folder is
# exercised.
lang=Deutsch
[ -f "$prefix/share/tessitor/LANGUAGE/$lang.lng" ] || fail "$lang.lng was not installed"
[ -f "$prefix/share/bash-completion/completions/tessitor-cli" ] ||
  fail "the bash completion was not installed where bash-completion looks"

chmod -R a-w "$prefix"
snapshot() { (cd "$prefix" && find . -printf '%p %m %s %T@\n' | sort); }
before=$(snapshot)

home=$work/home
data=$home/data/tessitor
out=$work/out
mkdir -p "$home" "$out"
as_user=()
who=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:"$(id -g nobody)" "$home" "$out"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  who=nobody
fi
as_user+=(env HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen)
run() { "${as_user[@]}" "$@"; }

version=$(run "$prefix/bin/tessitor-cli" --version) || fail "tessitor-cli --version exited $?"
grep -q "version 1.004" <<<"$version" || fail "no software version in: $version"
grep -qF "Data folder (per-user folder): $data" <<<"$version" ||
  fail "not the per-user folder: $version"

run "$prefix/bin/tessitor-cli" build "$prefix/share/tessitor/examples/Demo" --out "$out" >/dev/null ||
  fail "build of the installed example failed"
[ "$(stat -c %s "$out/bank1.bin")" -eq 2048 ] || fail "bank1.bin is not 2048 bytes"
[ -s "$out/bank2.bin" ] || fail "bank2.bin is empty"

# Starts the configurator, waits for its folders, then ends the session the
# way a desktop does (SIGTERM): it closes as by its close box and saves.
run_configurator() {
  # MASTER is made while the main window is built, when SIGTERM is caught.
  rmdir "$data/MASTER" 2>/dev/null || true
  # exec, so that the job's process id is the configurator's own.
  (exec "${as_user[@]}" "$prefix/bin/tessitor") >"$work/gui.log" 2>&1 &
  gui_pid=$!
  for _ in $(seq 1 600); do
    [ -d "$data/MASTER" ] && break
    kill -0 "$gui_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$gui_pid" 2>/dev/null || true
  local status=0
  wait "$gui_pid" || status=$?
  gui_pid=
  [ "$status" -eq 0 ] || { cat "$work/gui.log" >&2; fail "tessitor exited $status"; }
}

# First start: nothing in the per-user folder yet.
run_configurator
for d in MASTER PROJECTS LANGUAGE; do
  [ -d "$data/$d" ] || fail "$d was not created in the per-user folder"
done
grep -q "<ipaddress>192.168.2.205</ipaddress>" "$data/Tessitor.xml" 2>/dev/null ||
  fail "Tessitor.xml was not written at exit"

# The remembered language must be found among the shipped files, or the
# configurator falls back to English and saves that name.
printf '<Conf_Settings><lastlang><language>%s</language></lastlang></Conf_Settings>' "$lang" \
  >"$data/Tessitor.xml"
run_configurator
grep -q "<language>$lang</language>" "$data/Tessitor.xml" ||
  fail "the shipped $lang.lng was not found: $(cat "$data/Tessitor.xml")"

[ "$before" = "$(snapshot)" ] || {
  diff <(echo "$before") <(snapshot) >&2 || true
  fail "something was written into the installation"
}
echo "install test passed (programs run as $who)"
