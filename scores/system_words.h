#pragma once

#include <QString>

#include <span>

namespace scores {

// The one place where a failed system call's errno becomes the teacher's
// words: plain Chinese saying what happened, without the system's English.
// The save, the start-up, the export, the names reader and the class files
// all say a cause with these words, adding their own file and advice.
QString system_words(int error);

// Whether an errno means the medium is gone: a stick pulled out, a network
// folder cut off.
bool disconnected(int error);

// Every errno the program's file steps can meet, each with words of its
// own above (no other falls back to the bare number).
std::span<const int> known_system_errors();

} // namespace scores
