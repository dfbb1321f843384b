#pragma once

// Takes a record's bytes as they come, in pieces of any size, and keeps
// what its whole, checked lines say: one line at most held at a time.

#include "award.h"
#include "record_line.h"
#include "record_reader.h"

#include <QByteArray>
#include <QHash>

#include <string>
#include <string_view>

namespace history {

class RecordParser {
public:
    RecordParser(QString path, const ReadLimits& limits);
    void feed(std::string_view bytes);
    // The record; a last line without its "\n" counts where it checks (the
    // writer ends it before it appends again).
    RecordFile finish(bool cut_short);

private:
    void take(std::string_view line);
    void skip(DamagedLine::Why why);
    void take_award(const AwardLine& line);
    QString shared(std::string_view field);

    ReadLimits limits_;
    RecordFile file_;
    std::string partial_;      // the start of a line not yet ended
    bool overlong_ = false;    // the line being fed is past the longest, dropped
    std::uint64_t line_ = 0;   // lines taken so far
    std::uint64_t totals_ = 0; // start totals the header announced
    QHash<QByteArray, QString> texts_;
};

} // namespace history
