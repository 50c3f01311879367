#!/usr/bin/env bash
# Fails, naming the files, when any C++ source of ours is not as the repository's .clang-format
# lays it out. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"
