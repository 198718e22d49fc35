#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vantle.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/scripts/setup.sh"
install_packages
build_tree build
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "vantle: no display found (DISPLAY is not set); start it from a desktop session." >&2
  exit 1
fi
# Help finds vantle.rtf in the current directory, which the build puts beside the program.
cd "$here/build/app"
exec "$here/build/app/vantle"
