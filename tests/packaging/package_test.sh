#!/usr/bin/env bash
# package_test.sh BUILD: the Debian package of BUILD holds every file and no
# other, and depends on the libraries its programs link.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" || { cat "$work/cpack.log"; fail cpack; }
debs=("$work"/vantle_*.deb)
[[ -f "${debs[0]}" ]] || fail "no vantle_*.deb"
listing=$(dpkg-deb -c "${debs[0]}" | awk '{print $6}')
while read -r file; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  grep -qxF "./usr/$file" <<<"$listing" || fail "not in the package: $file"
done <"$here/files.txt"
extra=$(comm -23 <(dpkg-deb -c "${debs[0]}" | awk '$1 !~ /^d/ {print $6}' | sort) \
  <(grep -v -e '^#' -e '^$' "$here/files.txt" | sed 's|^|./usr/|' | sort))
[[ -z "$extra" ]] || fail "in the package but not listed: $extra"
depends=$(dpkg-deb -f "${debs[0]}" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 xdg-utils; do
  grep -q "\b$lib\b" <<<"$depends" || fail "no dependency on $lib: $depends"
done
echo "$(basename "${debs[0]}"): every file, depends on $depends"
