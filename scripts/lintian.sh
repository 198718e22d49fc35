#!/usr/bin/env bash
# Builds the Debian package in build-package/ and checks it with lintian;
# fails on any error lintian reports. Slow, so not part of test.sh.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/scripts/setup.sh"
install_packages
if ! command -v lintian >/dev/null; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "lintian is missing. Install it with:  sudo apt-get install -y lintian" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends lintian
fi
build_tree build
rm -rf "$here/build-package"
cpack -G DEB --config "$here/build/CPackConfig.cmake" -B "$here/build-package" >/dev/null
lintian --fail-on error --info "$here"/build-package/vantle_*.deb
echo "lintian: no errors in $(basename "$here"/build-package/vantle_*.deb)"
