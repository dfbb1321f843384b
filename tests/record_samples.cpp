/*
 * Builds sample lessons for the history tests: a fixed header with two start totals, awards whose
 * moment follows from their number, and a fixed mark. checked_line closes a hand-written body the
 * way the writer does, and record_bytes joins header, start totals and given lines into one
 * record.
 */
#include "record_samples.h"

#include "record_line.h"

#include <zlib.h>

#include <cstdio>

namespace testing_support {

using namespace history;

LessonHeader sample_header(const QString& id)
{
    LessonHeader header;
    header.id = id;
    header.started = Moment{1'797'471'065'123, 8 * 3600};
    header.computer = QStringLiteral("教室电脑");
    header.boot = QStringLiteral("0f3c2b1a-77aa-4e4e-9d9d-1234567890ab");
    header.process = 4242;
    header.process_start = 987654;
    header.version = QStringLiteral("0.1.0");
    header.class_id = QStringLiteral("3-2");
    header.started_from = QStringLiteral("ab12");
    header.totals = {{QStringLiteral("张三"), QStringLiteral("5")}, {QStringLiteral("李四"), QStringLiteral("-2")}};
    return header;
}

Award sample_award(std::uint64_t number, const QString& name, const QString& points, const QString& total)
{
    // Each number adds one second, so equal numbers always give equal moments.
    return {number, Moment{1'797'471'065'123 + std::int64_t(number) * 1000, 8 * 3600}, name, points, total};
}

Mark sample_mark(Mark::Kind kind, const QString& detail)
{
    return {kind, Moment{1'797'471'999'000, 8 * 3600}, detail};
}

// The check is zlib's CRC-32 of the body as eight lowercase hex digits after a tab; hex holds
// those eight and the NUL.
std::string checked_line(const std::string& body)
{
    const auto check = ::crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    char hex[10];
    std::snprintf(hex, sizeof hex, "%08lx", check);
    return body + "\t" + hex + "\n";
}

std::string record_bytes(const LessonHeader& header, const std::vector<std::string>& lines)
{
    // Lines are appended as given, so each must carry its own '\n'.
    std::string bytes = header_line(header);
    for (const StartTotal& total : header.totals)
        bytes += start_total_line(total);
    for (const std::string& line : lines)
        bytes += line;
    return bytes;
}

} // namespace testing_support
