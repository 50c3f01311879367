#!/usr/bin/env bash
# The whole test run: installs what is missing, builds the program, the tests and the
# benchmarks twice (a plain optimised build with g++, and clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and the fuzz targets), runs every test level in both, and ends
# with one line: "N passed, N failed".
#
# VELMORA_TEST_BUILDS names the builds to make and test (default "release sanitize"); CI makes
# only the release build where time is short.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

builds=" ${VELMORA_TEST_BUILDS:-release sanitize} "
for name in $builds; do
  case "$name" in
    release | sanitize) ;;
    *) echo "VELMORA_TEST_BUILDS: no build named '$name' (there are release and sanitize)"; exit 2 ;;
  esac
done

bash scripts/install-deps.sh || { echo "installing the dependencies failed"; exit 1; }

# The tests expect the program's source texts, English, and Orca's English words, except where
# they choose a language themselves (tests/e2e/test_languages.py, the shell tests' LanguageTest).
export LANGUAGE= LC_ALL=C.UTF-8

jobs=$(nproc 2>/dev/null || echo 2)
passed=0
failed=0
status=0

# run_build NAME CMAKE-ARGS...: configures, builds and tests one build directory, if asked for.
run_build() {
  local name=$1
  shift
  [[ "$builds" == *" $name "* ]] || return 0
  local dir="build-test-$name"
  echo "=== $name: configure and build"
  mkdir -p "$dir"
  if ! cmake -S . -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log"
    echo "$name: configuring failed"
    failed=$((failed + 1))
    status=1
    return
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    echo "$name: building failed"
    failed=$((failed + 1))
    status=1
    return
  fi
  echo "=== $name: tests"
  local log="$dir/ctest.log"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$summary" ]; then
    echo "$name: ctest gave no summary"
    failed=$((failed + 1))
    status=1
    return
  fi
  local total bad
  bad=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  if [ "$rc" -ne 0 ] || [ "$bad" -ne 0 ]; then
    status=1
  fi
}

# Optimised as the run command and the package build it (-O3), so that a warning only the
# optimiser gives stops the test command too; with debug information, for the sanitizers' and
# the tests' stack traces.
run_build release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DCMAKE_CXX_COMPILER=g++ \
  -DVELMORA_BENCH=ON

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run_build sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF

echo "$passed passed, $failed failed"
exit $status
