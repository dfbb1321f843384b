#pragma once

#include <gtest/gtest.h>

// On Windows the order of Han characters of one syllable is the system's
// collation, which places a few of the surnames' stand-ins otherwise than
// ICU does (and wine's collation is not even Windows'). The cases of ICU's
// order within a syllable run on Linux; on Windows they are skipped with
// this reason until the program orders them the same on both systems.
#ifdef _WIN32
#define SKIP_WHERE_THE_SYSTEM_ORDERS_NAMES() \
    GTEST_SKIP() << "the order within a syllable on Windows is the system's collation, not ICU's"
#else
#define SKIP_WHERE_THE_SYSTEM_ORDERS_NAMES() static_cast<void>(0)
#endif
