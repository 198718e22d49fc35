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
out=$here/build-debian
rm -rf "$out"
mkdir -p "$out"
# The files' times and every time stamp in the packages: the last commit's.
SOURCE_DATE_EPOCH=$(git -C "$here" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

for run in first second; do
  mkdir -p "$out/$run/vantle"
  git -C "$here" archive HEAD | tar -x -C "$out/$run/vantle"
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

(cd "$out/first/vantle" && dpkg-source -b . >/dev/null)
lintian --fail-on error,warning --info "$out"/first/*.changes "$out"/first/*.dsc || status=1

unpacked=$out/first/unpacked
dpkg-deb -x "$out"/first/vantle_*.deb "$unpacked"
for program in "$unpacked"/usr/bin/*; do
  hardening-check "$program" || status=1
done
exit $status
