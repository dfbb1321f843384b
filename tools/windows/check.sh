#!/usr/bin/env bash
# Builds the Windows program and its tests (tools/windows/build.sh) and runs
# the tests under wine through CTest, each in the shared Chinese prefix
# (tools/windows/wine-test.sh).
#   bash tools/windows/check.sh [CTEST ARGUMENTS...]
#   CHENGZHANG_JOBS=N       build jobs and tests at once (default: the processors)
#   CHENGZHANG_TEST_TIMEOUT the longest run of a test without a timeout of its
#                           own, in seconds (default 600); every test here has
#                           one, far above its run under wine
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=${CHENGZHANG_JOBS:-$(nproc)}
build=$(CHENGZHANG_JOBS=$jobs CHENGZHANG_WINDOWS_TESTS=ON bash "$here/build.sh")
CHENGZHANG_WINDOWS_PREFIX=$(bash "$here/toolchain.sh" --where)
export CHENGZHANG_WINDOWS_PREFIX
exec ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout "${CHENGZHANG_TEST_TIMEOUT:-600}" "$@"
