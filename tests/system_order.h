#pragma once

#include <gtest/gtest.h>

// On Windows the names' pinyin order is the system's own collation, which
// puts Latin letters and some marks before Han characters and reads a few
// surnames otherwise than ICU; wine's collation is not even Windows'. The
// cases of ICU's order run on Linux; on Windows they are skipped with this
// reason until the program orders names the same on both systems.
#ifdef _WIN32
#define SKIP_WHERE_THE_SYSTEM_ORDERS_NAMES() \
    GTEST_SKIP() << "the order of names on Windows is the system's collation, not ICU's"
#else
#define SKIP_WHERE_THE_SYSTEM_ORDERS_NAMES() static_cast<void>(0)
#endif
