#!/usr/bin/env bash
# Sets up, checks the sources, builds and runs every test: the normal build,
# the same suite under AddressSanitizer + UndefinedBehaviorSanitizer, the
# threaded tests under ThreadSanitizer, the fuzz targets for a bounded number
# of inputs, and the benchmarks (whose figures are printed, never judged).
# Each tree is a CMake preset of its own (CMakePresets.json).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh
jobs=${QOR_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
# The sanitizers' record of the dynamic TLS of libraries loaded at run time
# (the GL driver's) goes wrong with this glibc in some load orders and the
# leak check then crashes at exit; without it that TLS is simply no root, so
# no leak can hide behind it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test that would skip for lack of OpenGL, the data set or the game fails here.
export QOR_NO_SKIPS=1

echo "== source checks (formatting, include boundary)"
bash scripts/check-sources.sh

echo "== build"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
echo "== tests"
ctest --preset default -j "$jobs"

echo "== tests under sanitizers"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The leak check stops every thread at exit; with llvmpipe's own render
# threads about, its tracer now and then crashes there, so draw on the
# calling thread here too.
LP_NUM_THREADS=0 ctest --preset asan -j "$jobs"

echo "== threaded tests under ThreadSanitizer"
# The suites whose code runs on more than one thread: the resource and sound
# loaders, the video worker, texture uploads from another thread, the
# single-instance server and the signal flag. A new threaded suite joins here.
tsan_tests='^(CResourceManager|CPackFile|CSoundManager[A-Za-z]*|TheoraVideoClip|TheoraClipSound|CGameEngineVideo|VideoObjectTest|VideoObjectWithoutEngine|PlayVideoActionTest|RenderPixels|NamedMutex|QueueTest|CThread|GameEntry|CScenePreloader)\.'
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
# llvmpipe renders on the calling thread, so the GL driver runs no threads of
# its own and no race inside it needs suppressing.
LP_NUM_THREADS=0 TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan -j "$jobs" -R "$tsan_tests" --output-on-failure

if ls tests/fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  echo "== fuzz"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  for f in build-fuzz/fuzz/*_fuzz; do
    name=$(basename "$f")
    corpus=$(mktemp -d)
    [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$corpus/"
    echo "-- $name"
    # A bounded number of inputs, or a bounded time for the targets that play
    # a whole scene per input: the stage stays within a few minutes.
    "$f" -runs="${QOR_FUZZ_RUNS:-20000}" -max_total_time="${QOR_FUZZ_SECONDS:-30}" \
      -max_len=65536 -timeout=10 "$corpus" 2>&1 | tail -n 3
    [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz target $name failed"; exit 1; }
    rm -rf "$corpus"
  done
fi

if [ -d build/bench ]; then
  echo "== benchmarks (figures only)"
  for b in build/bench/*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "-- $(basename "$b")"
    case "$b" in
      *_bench) timeout 300 "$b" --benchmark_min_time=0.05 || true ;;
      *) timeout 300 "$b" || true ;;
    esac
  done
fi
echo "== all tests passed"
