#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Exits non-zero on any failure.
#   ./test.sh              release build in build/
#   ./test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   ./test.sh --tsan       ThreadSanitizer build of the drawing tests in build-tsan/
#   extra arguments after the options go to ctest (e.g. -R Region)
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh

# Tests that read ../shared fail, not skip, when it is missing.
export LUMBRA_REQUIRE_SHARED=1

dir=build
args=(-DCMAKE_BUILD_TYPE=Release -DLUMBRA_BUILD_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir=build-asan
  args=(-DCMAKE_BUILD_TYPE=Debug -DLUMBRA_SANITIZE=ON -DLUMBRA_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
elif [ "${1:-}" = "--tsan" ]; then
  # The parallel loops live in the drawing: only its tests are built.
  shift
  lumbra_install_packages
  [ -f build-tsan/build.ninja ] ||
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBRA_SANITIZE=thread -DLUMBRA_BUILD_BENCH=OFF
  cmake --build build-tsan --target test_drawing --parallel "$(nproc)"
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:suppressions=$PWD/tests/tsan.supp}
  exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1600x1200x24" \
    ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" -L drawing "$@"
fi

lumbra_install_packages
lumbra_build "$dir" "${args[@]}"

# Tests labelled "display" need a real X server and OpenGL: run everything under Xvfb.
# An X server resets whenever its last client leaves and refuses connections
# meanwhile, which parallel test processes hit now and then: -noreset.
# xvfb-run -a takes the first free display from its start number, and two runs
# started together (two checkouts on one machine) can pick the same one; a
# random start keeps them apart.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1600x1200x24 -noreset" \
  ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" "$@"
