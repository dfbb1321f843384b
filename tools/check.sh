#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# CTest, three times over, warnings as errors in each: the normal build, the
# same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, and
# the fuzzers (clang, with both sanitizers).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
# Always the built-in roster, whatever an earlier run configured.
source "$here/tools/class-options.sh"
parse_class_options
"$here/tools/install-deps.sh" --test

cmake -S "$here" -B "$here/build" -G Ninja -DCHENGZHANG_WERROR=ON -DCHENGZHANG_TESTS=ON -DCHENGZHANG_BENCH=ON \
    "${cmake_class_options[@]}"
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHENGZHANG_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all" \
    -DCHENGZHANG_TESTS=ON -DCHENGZHANG_BENCH=OFF "${cmake_class_options[@]}"
cmake --build "$here/build-asan" -j "$jobs"
ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"

cmake -S "$here" -B "$here/build-fuzz" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHENGZHANG_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all" \
    -DCHENGZHANG_TESTS=OFF -DCHENGZHANG_BENCH=OFF -DCHENGZHANG_FUZZ=ON "${cmake_class_options[@]}"
cmake --build "$here/build-fuzz" -j "$jobs"
ctest --test-dir "$here/build-fuzz" --output-on-failure -j "$jobs"
