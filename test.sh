#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole suite headless.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/scripts/setup.sh"
install_packages
build_tree build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$here/build" --output-on-failure --parallel "$(nproc)" --timeout 600

# The GIF code once more under AddressSanitizer and UndefinedBehaviorSanitizer:
# only its test programs are built in a tree of their own.
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTLE_SANITIZE=ON >/dev/null
cmake --build "$here/build-asan" --parallel "$(nproc)" --target gif_tests gif_read_tests
ctest --test-dir "$here/build-asan" -L gif --output-on-failure --parallel "$(nproc)" --timeout 600
