#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole suite headless.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/scripts/setup.sh"
install_packages
build_tree build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$here/build" --output-on-failure --parallel "$(nproc)" --timeout 600
