#pragma once

// Reads lessons' records back. Every line carries its own check: a line
// torn by a power cut or a pulled stick, changed by hand or not UTF-8 is
// skipped and named, never taken as an award. Reading never changes a file.

#include "award.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace history {

struct ReadLimits {
    std::uint64_t max_bytes = std::uint64_t{64} << 20;  // of one file
    std::uint64_t max_totals = 100'000;                // start totals of one header
    std::uint64_t max_damaged = 1000;                  // skipped lines listed; the rest only counted
};

// The whole record at `path`, up to the limits. Throws scores::ScoreError
// with the errno and the path where it cannot be opened or read, or is no
// regular file (a FIFO, a device, a link: never followed).
RecordFile read_record_file(const QString& path, const ReadLimits& limits = {});

// The same of a record's bytes (`path` only names it in damaged lines).
RecordFile read_record_bytes(std::string_view bytes, const QString& path, const ReadLimits& limits = {});

// What finding lost lessons needs of a record, without reading it all: its
// header line (not the start totals), whether it recorded any award, its
// marks near the end and the moment of its last line.
struct RecordEnd {
    LessonHeader header;        // without totals
    bool has_awards = false;
    QList<Mark> last_marks;     // the marks among its last lines
    Moment last_moment;         // of its last whole line with a moment
};
// Nothing for a file that is no record (no header line).
std::optional<RecordEnd> read_record_end(const QString& path);

} // namespace history
