#!/usr/bin/env bash
# Deep fuzzing of our bitmap decoder and the form definition reader, apart from the test
# command's short runs: each target runs for SECONDS (default 600) under ASan and UBSan, and
# keeps the corpus it grows in build-fuzz/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
bash scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF -DVELMORA_FUZZ_SECONDS="$seconds"
cmake --build build-fuzz --target fuzz_picture_data fuzz_form_reader fuzz_form_builder
ctest --test-dir build-fuzz -L fuzz -j 2 --output-on-failure
