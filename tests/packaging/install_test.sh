#!/usr/bin/env bash
# install_test.sh BUILD DRIVER: installs BUILD into a temporary DESTDIR and
# uses it as a user would, from a temporary home.
set -euo pipefail
build=$1 driver=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr=$work/root/usr

# Every file and nothing else, icons of the size their folder names.
while read -r file; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  [[ -s "$usr/$file" ]] || fail "not installed: $file"
done <"$here/files.txt"
extra=$(comm -23 <(cd "$usr" && find . ! -type d | sed 's|^\./||' | sort) <(grep -v -e '^#' -e '^$' "$here/files.txt" | sort))
[[ -z "$extra" ]] || fail "installed but not listed: $extra"
for png in "$usr"/share/icons/hicolor/*/apps/vantle.png; do
  size=${png%/apps/vantle.png}; size=${size##*/}
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -j16 -N8 -tu1 "$png")
  [[ "$(( (w3 << 8) + w4 ))x$(( (h3 << 8) + h4 ))" == "$size" ]] || fail "$png is not $size"
done
desktop-file-validate "$usr/share/applications/org.example.Vantle.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$usr/share/metainfo/org.example.Vantle.metainfo.xml" >/dev/null || fail "metainfo"
for page in "$usr"/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "$page: $warnings"
done

# The installed command-line program runs.
out=$("$usr/bin/vantle-cli" count --chip 5000 --csv)
[[ "$out" == '100,5000,5000,0,100,0,0,100,7854,'* ]] || fail "vantle-cli count: $out"

# The window program, driven from inside, with a home of its own and the
# document only where it was installed. A stand-in xdg-open prints what the
# desktop was given ("opened PATH").
mkdir -p "$work/plugins/generic" "$work/home" "$work/opener"
cp "$driver" "$work/plugins/generic/"
printf '#!/bin/sh\necho "opened $*"\n' >"$work/opener/xdg-open"
chmod 755 "$work/opener/xdg-open"
chmod -R a+rX "$work/plugins" "$work/opener"
runner=()
bin=$usr/bin
if [[ $(id -u) -ne 0 ]]; then
  readonly_bin() { chmod a-w "$bin"; }
elif unshare -m sh -c 'mount --bind -o ro "$1" "$1"' sh "$bin" 2>/dev/null; then
  # Root writes through permission bits; a read-only mount stops it too.
  runner=(unshare -m sh -c 'mount --bind -o ro "$0" "$0" && shift && exec "$@"' "$bin" --)
  readonly_bin() { :; }
else
  # Without mounts, the user who meets the folder unwritable is another one.
  chown -R 65534:65534 "$work/home"
  runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  readonly_bin() { chmod go-w "$bin"; }
fi
window() {  # window PROGRAM STEPS: what the driver printed
  local program=$1 steps=$2
  (cd "$work/home" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" QT_QPA_PLATFORM=offscreen \
    PATH="$work/opener:$PATH" QT_PLUGIN_PATH="$work/plugins" QT_QPA_GENERIC_PLUGINS=vantledriver \
    VANTLE_DRIVE="$steps" \
    timeout 60 "${runner[@]}" "$program" 2>"$work/stderr") || { cat "$work/stderr" >&2; fail "$program ended badly"; }
}
expect() { [[ "$1" == "$2" ]] || fail "expected: $(printf '%q' "$2")  got: $(printf '%q' "$1")"; }
ini_value() { sed -n "s/^$2=\([0-9]*\)\r\?$/\1/p" "$1"; }

# Read-only program folder: an administrator's settings beside the program
# start the first run; the user's settings and log go to the XDG folders.
printf '[Settings]\r\nChipSizeX=4000\r\nChipSizeY=4000\r\nLast directory for writing=/srv/plots/\r\n' >"$bin/vantle.ini"
cp "$bin/vantle.ini" "$work/shipped.ini"
readonly_bin
got=$(window "$bin/vantle" "show SEChipSizeX;type SEChipSizeX 5000;click ButtonCalc;click BitBtnWriteToLog;click BitBtnHELP;click BitBtnCLOSE")
expect "$got" "SEChipSizeX=4000"$'\n'"opened $usr/share/vantle/vantle.rtf"
home=$work/home
expect "$(ini_value "$home/.config/vantle/vantle.ini" ChipSizeX)" 5000
grep -q '^Last directory for writing=/srv/plots/' "$home/.config/vantle/vantle.ini" || fail "the shipped plot folder was not kept"
expect "$(head -c 15 "$home/.local/share/vantle/vantle.log")" "100,5000,4000,0"
cmp -s "$bin/vantle.ini" "$work/shipped.ini" || fail "the shipped settings changed"
[[ ! -e "$bin/vantle.log" ]] || fail "a log beside the read-only program"
got=$(window "$bin/vantle" "show SEChipSizeX;show SEChipSizeY;click BitBtnCLOSE")
expect "$got" "SEChipSizeX=5000"$'\n'"SEChipSizeY=4000"
# The command line's bare --settings reads the same file.
out=$(cd "$home" && env -u XDG_CONFIG_HOME HOME="$home" "${runner[@]}" "$bin/vantle-cli" count --csv --settings)
expect "${out:0:15}" "100,5000,4000,0"

# A copy in a folder of the user's keeps its files beside itself.
mine=$work/home/mine
mkdir "$mine"
cp "$bin/vantle" "$mine/"
[[ ${#runner[@]} -gt 0 && ${runner[0]} == setpriv ]] && chown -R 65534:65534 "$mine"
got=$(window "$mine/vantle" "type SEChipSizeX 6000;click ButtonCalc;click BitBtnWriteToLog;click BitBtnCLOSE")
expect "$got" ""
expect "$(ini_value "$mine/vantle.ini" ChipSizeX)" 6000
expect "$(head -c 15 "$mine/vantle.log")" "100,6000,1000,0"
expect "$(ini_value "$home/.config/vantle/vantle.ini" ChipSizeX)" 5000
got=$(window "$mine/vantle" "show SEChipSizeX;click BitBtnCLOSE")
expect "$got" "SEChipSizeX=6000"
echo "install tree, entry, metainfo, man pages and both programs: fine"
