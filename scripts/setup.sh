#!/usr/bin/env bash
# Installs from Debian's packages whatever building, testing and running
# Tessitor needs and the machine lacks. Safe to run again: it installs only
# what is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libpugixml-dev libcli11-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth libxml2-utils python3 time
  qt6-translations-l10n
  libmosquitto-dev libsnmp-dev libssl-dev
  mosquitto snmpd openssl
  clang libclang-rt-dev clang-tidy clang-format lld
)
# The Debian package and its checks (scripts/package.sh).
packages+=(dpkg-dev desktop-file-utils appstream lintian)
# The README's screenshots (scripts/screenshots.sh).
packages+=(xdotool imagemagick)
# The syntax check of the Windows-only code (scripts/windows-syntax.sh).
packages+=(g++-mingw-w64-x86-64)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The live-check tests start their own broker and agent on free ports of
# 127.0.0.1; the system-wide services the packages may have started are not
# used and must not hold the ports.
for service in mosquitto snmpd; do
  if command -v service >/dev/null && service "$service" status >/dev/null 2>&1; then
    "${sudo[@]}" service "$service" stop >/dev/null 2>&1 || true
  fi
done
