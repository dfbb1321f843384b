#pragma once

#include <QString>

namespace names {

// What a failed system call's errno means, in the teacher's words: the
// names reader and the class files say it alike, without the system's
// English.
QString system_words(int error);

} // namespace names
