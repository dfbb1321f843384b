#pragma once

#include <QString>

#include <exception>

namespace classroom {

// The one place where a failure becomes the teacher's words: plain Chinese
// saying what happened and what to do. The failures come as the core and
// the actions throw them (a score file step with its errno, a rejected
// points text, a chart module that cannot be loaded, a file through Qt,
// memory, anything else). No words hold the report's English: that goes to
// standard error and to the start-up box's technical line.

// What a failed action tells the teacher in its notice.
QString action_failure_words(const std::exception& failure);

// What a failed start-up tells the teacher, without the technical cause.
QString start_up_failure_words(const std::exception& failure);

// The typed text as a notice quotes it: at most `shown` characters and "…",
// every character that the listings escape written as its code ([U+200F]).
QString shortened_text(const QString& typed, int shown = 20);

} // namespace classroom
