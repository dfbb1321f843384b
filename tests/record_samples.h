#pragma once

// Lessons' records for the history's tests: a header, awards, and the
// bytes the writer gives for them.

#include "award.h"

#include <QString>

#include <string>
#include <vector>

namespace testing_support {

history::LessonHeader sample_header(const QString& id = QStringLiteral("2026-12-17 09.31.05 1a2b3c4d"));
history::Award sample_award(std::uint64_t number, const QString& name, const QString& points,
                            const QString& total);
history::Mark sample_mark(history::Mark::Kind kind, const QString& detail);
// `body` closed with its check and "\n", as the writer closes a line.
std::string checked_line(const std::string& body);
// The record as the writer lays it out: header, start totals, the lines.
std::string record_bytes(const history::LessonHeader& header, const std::vector<std::string>& lines);

} // namespace testing_support
