#!/usr/bin/env bash
# Builds the Debian packages of the last commit twice, each from a fresh
# export in a folder of its own, with dpkg-buildpackage; checks them with
# lintian (no error, no warning) and the programs' hardening, and fails
# unless the two builds are byte for byte the same. The packages are left
# in build-debian/. Slow (two full builds), so not part of test.sh.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/scripts/setup.sh"
install_packages
# hardening-check comes with devscripts, which only this script needs.
if ! command -v hardening-check >/dev/null; then
  [[ $(id -u) -eq 0 ]] || { echo "Install devscripts:  sudo apt-get install -y devscripts" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends devscripts
fi
out=$here/build-debian
rm -rf "$out"
mkdir -p "$out"
# The files' times and every time stamp in the packages: the last commit's.
SOURCE_DATE_EPOCH=$(git -C "$here" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}

commit=$(git -C "$here" rev-parse HEAD)
for run in first second source; do
  mkdir -p "$out/$run/vantle"
  git -C "$here" archive "$commit" | tar -x -C "$out/$run/vantle"
done
for run in first second; do
  echo "dpkg-buildpackage, $run build (log in $out/$run/build.log)"
  (cd "$out/$run/vantle" && dpkg-buildpackage -us -uc -b >"$out/$run/build.log" 2>&1) \
    || { tail -40 "$out/$run/build.log"; exit 1; }
done

status=0
for deb in "$out"/first/*.deb; do
  name=$(basename "$deb")
  if cmp -s "$deb" "$out/second/$name"; then echo "same in both builds: $name"
  else echo "DIFFERENT between the builds: $name"; status=1; fi
done

(cd "$out/source/vantle" && dpkg-source -b . >/dev/null)
lintian --fail-on error,warning --info "$out"/first/*.changes "$out"/source/*.dsc || status=1

unpacked=$out/first/unpacked
dpkg-deb -x "$out"/first/vantle_*.deb "$unpacked"
for program in "$unpacked"/usr/bin/*; do
  # Debian 12 turns on no control-flow protection on amd64.
  hardening-check --nocfprotection "$program" || status=1
done
exit $status
