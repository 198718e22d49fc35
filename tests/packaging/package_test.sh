#!/usr/bin/env bash
# package_test.sh BUILD: the Debian package made from two installs of BUILD
# is byte for byte the same, holds every file and no other, and depends on
# the libraries its programs link. scripts/debian-build.sh builds the real
# package twice with dpkg-buildpackage.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null ||
  dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
umask 022
pack() {  # pack NAME: the package of a fresh install, as $work/NAME.deb
  local root=$work/$1
  DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >/dev/null
  # The Python module goes into a package of its own.
  grep -v -e '^#' -e '^$' "$here/python-files.txt" | sed "s|^|$root/usr/|" | xargs rm
  find "$root/usr/lib" -depth -type d -empty -delete
  mkdir "$root/DEBIAN"
  (cd "$source" && dpkg-shlibdeps -T"$work/$1.substvars" "$root"/usr/bin/* &&
    dpkg-gencontrol -pvantle -T"$work/$1.substvars" -f"$work/$1.files" -P"$root" -Vmisc:Depends=) \
    || fail "control file"
  dpkg-deb --root-owner-group --build "$root" "$work/$1.deb" >/dev/null
}
pack first
sleep 1  # a second later, so that any time stamp that slips through differs
pack second
deb=$work/first.deb
cmp "$deb" "$work/second.deb" || fail "two packages of the same build differ"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
while read -r file; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  grep -qxF "./usr/$file" <<<"$listing" || fail "not in the package: $file"
done <"$here/files.txt"
extra=$(comm -23 <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) \
  <(grep -v -e '^#' -e '^$' "$here/files.txt" | sed 's|^|./usr/|' | sort))
[[ -z "$extra" ]] || fail "in the package but not listed: $extra"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 xdg-utils; do
  grep -q "\b$lib\b" <<<"$depends" || fail "no dependency on $lib: $depends"
done
echo "$(dpkg-deb -f "$deb" Package)_$(dpkg-deb -f "$deb" Version): the same twice, every file, depends on $depends"
