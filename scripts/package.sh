#!/usr/bin/env bash
# Builds the Debian package of Tessitor into build-package/ (a Release build of
# the two programs only, preset package, through ccache), or from the build
# folder named by BUILD_DIR as it is configured (CI packages its test build;
# CPack strips the programs), and checks it: desktop-file-validate on the menu
# entry, appstreamcli on the metainfo, lintian on the .deb. Prints the
# package's path, size and Depends line. Any error fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/ccache-env.sh
build_dir=${BUILD_DIR:-build-package}
if [ -z "${BUILD_DIR:-}" ]; then
  # Debian's hardening flags, as a package built by its tools would have them.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake --preset package -B "$build_dir" >/dev/null
fi
cmake --build "$build_dir" --target tessitor tessitor-cli tessitor_docs

desktop-file-validate packaging/tessitor.desktop
appstreamcli validate --no-net packaging/*.metainfo.xml

(cd "$build_dir" && rm -f tessitor_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build_dir"/tessitor_*.deb)
echo "Package: $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb -f "$deb" Depends | sed 's/^/Depends: /'

# lintian exits non-zero on errors (and on warnings only with --fail-on).
lintian --fail-on error "$deb"
echo "lintian: no errors"
