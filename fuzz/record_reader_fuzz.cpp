// libFuzzer target for the lesson record's reader: any bytes read as a
// record give only awards that the writer could have written (numbered
// from 1 and rising, decimal points and totals, each line's text written
// back the same), and the same whether the bytes come at once or in pieces.
#include "field_text.h"
#include "record_line.h"
#include "record_parser.h"
#include "record_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool decimal(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return text.size() == bytes.size() && history::is_decimal(std::string_view(bytes.data(), std::size_t(bytes.size())));
}

bool same(const history::Award& a, const history::Award& b)
{
    return a.number == b.number && a.moment == b.moment && a.name == b.name && a.points == b.points
        && a.total == b.total;
}

void check_awards(const history::RecordFile& file)
{
    std::uint64_t last = 0;
    for (const history::Award& award : file.awards) {
        require(award.number > last);
        last = award.number;
        require(decimal(award.points) && decimal(award.total));
        // The writer gives the same line for it, and that reads back as it.
        const std::string line = history::award_line(award);
        const history::RecordLine again = history::parse_line(std::string_view(line).substr(0, line.size() - 1));
        const auto* read = std::get_if<history::AwardLine>(&again);
        require(read && read->number == award.number && read->moment == award.moment);
        require(history::field_text(read->name) == award.name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    history::ReadLimits limits;
    limits.max_totals = 1000;
    limits.max_damaged = 100;
    const history::RecordFile whole = history::read_record_bytes(bytes, QStringLiteral("fuzz"), limits);
    check_awards(whole);
    require(std::uint64_t(whole.header.totals.size()) <= limits.max_totals);
    require(std::uint64_t(whole.damaged.size()) <= limits.max_damaged);
    std::uint64_t line = 0;
    for (const history::DamagedLine& damaged : whole.damaged) {
        require(damaged.line > line);
        line = damaged.line;
    }
    // Fed in two pieces, split where the first byte says.
    const std::size_t cut = size == 0 ? 0 : data[0] % size;
    history::RecordParser parser(QStringLiteral("fuzz"), limits);
    parser.feed(bytes.substr(0, cut));
    parser.feed(bytes.substr(cut));
    const history::RecordFile pieces = parser.finish(false);
    require(pieces.awards.size() == whole.awards.size() && pieces.marks == whole.marks
            && pieces.damaged.size() == whole.damaged.size() && pieces.has_header == whole.has_header);
    for (qsizetype i = 0; i < whole.awards.size(); ++i)
        require(same(pieces.awards[i], whole.awards[i]));
    return 0;
}
