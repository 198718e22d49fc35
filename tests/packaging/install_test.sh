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
expect() { [[ "$1" == "$2" ]] || fail "expected: $(printf '%q' "$2")  got: $(printf '%q' "$1")"; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr=$work/root/usr

# Every file and nothing else, icons of the size their folder names.
while read -r file; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  [[ -s "$usr/$file" ]] || fail "not installed: $file"
done < <(cat "$here/files.txt" "$here/python-files.txt")
extra=$(comm -23 <(cd "$usr" && find . ! -type d | sed 's|^\./||' | sort) \
  <(cat "$here/files.txt" "$here/python-files.txt" | grep -v -e '^#' -e '^$' | sort))
[[ -z "$extra" ]] || fail "installed but not listed: $extra"
# Every size is drawn from the scalable icon, none enlarged from a smaller one.
svg=$usr/share/icons/hicolor/scalable/apps/vantle.svg
for png in "$usr"/share/icons/hicolor/*x*/apps/vantle.png; do
  size=${png%/apps/vantle.png}; size=${size##*/}
  rsvg-convert --width "${size%x*}" --height "${size#*x}" "$svg" | cmp -s - "$png" || fail "$png is not the SVG at $size"
done
desktop-file-validate "$usr/share/applications/org.example.Vantle.desktop" || fail "desktop entry"
metainfo=$usr/share/metainfo/org.example.Vantle.metainfo.xml
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "metainfo"
# Its releases are the changelog's, each with notes.
releases=$(python3 -c '
import sys, xml.etree.ElementTree as ET
for r in ET.parse(sys.argv[1]).getroot().iter("release"):
    notes = r.find("description")
    print(r.get("version"), r.get("date"), "notes" if notes is not None and len(notes) else "none")' "$metainfo")
changelog=$(python3 -c '
import re, sys
from email.utils import parsedate_to_datetime
for line in open(sys.argv[1]):
    if m := re.match(r"\S+ \((\S+)\)", line): version = m[1]
    if m := re.match(r" -- .*?  (.+)$", line):
        print(version, parsedate_to_datetime(m[1]).date(), "notes")' "$here/../../debian/changelog")
[[ "$releases" == "$changelog" ]] || fail "metainfo releases: $releases  changelog: $changelog"
# Man pages: the latest release in the title line, options under OPTIONS,
# nothing wider than 80 columns.
read -r version date _ <<<"$changelog"
for page in "$usr"/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "$page: $warnings"
  title=$(zcat "$page" | sed -n 's/^\.TH [^ ]* 1 "\([^"]*\)" "\([^"]*\)".*/\1 \2/p')
  expect "$title" "$date Vantle $version"
  zcat "$page" | grep -qx '\.SH OPTIONS' || fail "$page: no OPTIONS"
  width=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | wc -L)
  (( width <= 80 )) || fail "$page: $width columns wide"
done

# The installed Python module imports from there and counts as the program does.
whole() { /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["wholeChips"])'; }
module=$(cd "$work" && PYTHONPATH=$usr/lib/python3.11/dist-packages /usr/bin/python3 -c \
  'import json, vantle; print(json.dumps(vantle.count(chip=5000)))' | whole) || fail "the installed module"
expect "$module" "$("$usr/bin/vantle-cli" count --chip 5000 --json | whole)"
# The installed command-line program runs.
out=$("$usr/bin/vantle-cli" count --chip 5000 --csv)
[[ "$out" == '100,5000,5000,0,100,0,0,100,7854,'* ]] || fail "vantle-cli count: $out"

# The window program, driven from inside, with a home of its own and the
# document only where it was installed. A stand-in xdg-open prints what the
# desktop was given ("opened PATH").
mkdir -p "$work/plugins/generic" "$work/home" "$work/opener"
cp "$driver" "$work/plugins/generic/"
printf '#!/bin/sh\necho "opened $*"\nexit ${OPENER_EXIT:-0}\n' >"$work/opener/xdg-open"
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
ini_value() { sed -n "s/^$2=\([0-9]*\)\r\?$/\1/p" "$1"; }

# Read-only program folder: an administrator's settings beside the program
# start the first run; the user's settings and log go to the XDG folders.
printf '[Settings]\r\nChipSizeX=4000\r\nChipSizeY=4000\r\nLast directory for writing=/srv/plots/\r\n' >"$bin/vantle.ini"
cp "$bin/vantle.ini" "$work/shipped.ini"
readonly_bin
got=$(window "$bin/vantle" "show SEChipSizeX;type SEChipSizeX 5000;click ButtonCalc;click BitBtnWriteToLog;click BitBtnHELP;click BitBtnCLOSE")
expect "$got" "SEChipSizeX=4000"$'\n'"opened $usr/share/vantle/vantle.rtf"
# A desktop with no program for RTF: the program shows the page itself.
got=$(OPENER_EXIT=3 window "$bin/vantle" "click BitBtnHELP;wait HelpWindow;click BitBtnCLOSE")
expect "$got" "opened $usr/share/vantle/vantle.rtf"$'\n'"window HelpWindow: Vantle Help: Vantle! How many chips on a wafer?"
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
# Docks tie the window to the entry by its class.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/org.example.Vantle.desktop")
[[ -n "$wmclass" ]] || fail "no StartupWMClass"
class=$(cd "$home" && HOME="$home" QT_QPA_PLATFORM=xcb timeout 60 xvfb-run -a sh -c '
  "$1" & pid=$!
  found=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
  [ -n "$found" ] && xprop -id "$found" WM_CLASS
  kill "$pid"' sh "$bin/vantle" 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
expect "$class" "$wmclass"
echo "install tree, entry, metainfo, man pages and both programs: fine"
