#!/usr/bin/env bash
# Fuzzes the GIF picture format with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for a bounded time.
#   scripts/fuzz-gif.sh [seconds per worker, default 600] [workers, default 4]
# Findings (crash-*, timeout-*, oom-*) land in build-fuzz/findings/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
workers=${2:-4}
build="$here/build-fuzz"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVANTLE_SANITIZE=ON -DVANTLE_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target gif_fuzz gif_fuzz_seeds

corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
"$build/tests/gif/gif_fuzz_seeds" "$build/seeds"

cd "$findings"
# Pictures of up to 2 GB are legal; their memory is not a finding.
"$build/tests/gif/gif_fuzz" "$corpus" "$build/seeds" \
  -max_total_time="$seconds" -jobs="$workers" -workers="$workers" \
  -timeout=30 -rss_limit_mb=8192 -malloc_limit_mb=8192 -max_len=65536 -print_final_stats=1
