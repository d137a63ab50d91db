#!/usr/bin/env bash
# Installs what is missing, builds Tessapart and runs every test. No display
# is needed: the windows are drawn offscreen.
#
#   scripts/test.sh                   the test suite (build/)
#   scripts/test.sh --sanitize        the same suite built with AddressSanitizer
#                                     and UBSan (build-sanitize/); any report fails
#   scripts/test.sh --fuzz [SECONDS]  each fuzz target for SECONDS (default 20)
#                                     with clang and libFuzzer (build-fuzz/)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen

mode="${1:-}"
case "$mode" in
"")
  scripts/build.sh
  ctest --test-dir build --output-on-failure -j2
  ;;
--sanitize)
  # g++ leaves a float converted to an integer out of range out of "undefined".
  flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DTESSAPART_BENCH=OFF >/dev/null
  cmake --build build-sanitize
  # Leaks inside system libraries are theirs, not ours: scripts/lsan.supp names
  # each with its reason.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir build-sanitize --output-on-failure -j2
  ;;
--fuzz)
  seconds="${2:-20}"
  flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTESSAPART_TESTS=OFF -DTESSAPART_BENCH=OFF -DTESSAPART_FUZZ=ON >/dev/null
  targets=()
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
  cmake --build build-fuzz --target "${targets[@]}"
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  # The targets write their scratch files for every input: keep them in memory.
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  for t in "${targets[@]}"; do
    # The repository's seeds start the run; what the run finds stays in the
    # build folder.
    corpus="build-fuzz/corpus/$t"
    mkdir -p "$corpus"
    echo "== $t: ${seconds}s"
    build-fuzz/fuzz/"$t" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
      -artifact_prefix="build-fuzz/$t-" "$corpus" "fuzz/corpus/$t"
  done
  ;;
*)
  echo "usage: scripts/test.sh [--sanitize | --fuzz [SECONDS]]" >&2
  exit 2
  ;;
esac
