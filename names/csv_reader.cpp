/*
 * Cuts decoded lines of a names file into a sheet's cells. The separator is guessed from the first
 * ten lines; a quote-aware cutter, fed line by line, keeps non-empty cells by row and column,
 * notes a fault for each undecodable line, and stops once rows, columns or cells pass their
 * limits.
 */
#include "csv_reader.h"

#include <array>

namespace names {

namespace {

// The separator the first lines use most, outside quotes; a comma when
// there is none (one column).
QChar separator_of(const std::vector<RawLine>& lines)
{
    // Strict > keeps the earlier candidate on a tie, so lines with none give a comma.
    const std::array<QChar, 3> candidates{u',', u';', u'\t'};
    std::array<qsizetype, 3> counts{};
    bool quoted = false;
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i)
        for (QChar c : lines[i].text) {
            // The quote state runs across lines, so a quoted line break does not reset it.
            if (c == u'"')
                quoted = !quoted;
            for (std::size_t k = 0; k < candidates.size(); ++k)
                counts[k] += !quoted && c == candidates[k] ? 1 : 0;
        }
    std::size_t most = 0;
    for (std::size_t k = 1; k < counts.size(); ++k)
        if (counts[k] > counts[most])
            most = k;
    return candidates[most];
}

// Exports guard a cell that a spreadsheet would take for a formula with a
// leading apostrophe ('=, '+, '-, '@, a tab or a carriage return after
// it); the name is what follows the guard.
QString without_formula_guard(const QString& field)
{
    static const QString guarded = QStringLiteral("=+-@\t\r");
    // "'=A1" gives "=A1"; "'Li" and a lone "'" stay as they are.
    if (field.size() > 1 && field[0] == u'\'' && guarded.contains(field[1]))
        return field.mid(1);
    return field;
}

// Cuts the decoded lines into records and fields.
class Records {
public:
    Records(Sheet& sheet, QChar separator) : sheet_(sheet), separator_(separator) {}

    // False when the table grows beyond its limits.
    bool add_line(const RawLine& line, const QString& misfit_cause)
    {
        // The fault goes to the current record's row, so a line inside a multi-line quoted field
        // reports that record's row.
        if (!line.fits && !misfit_cause.isEmpty())
            sheet_.row_faults.emplace_back(row_, misfit_cause);
        QStringView text = line.text;
        // A CRLF line's "\r" is dropped only when the line starts outside quotes; within quotes it
        // stays in the field.
        if (!quoted_ && text.endsWith(u'\r'))
            text.chop(1);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (quoted_ && c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field_ += c;
                ++i;
            } else if (c == u'"' && (quoted_ || field_.isEmpty())) {
                quoted_ = !quoted_;
            } else if (!quoted_ && c == separator_) {
                if (!end_field())
                    return false;
            } else {
                field_ += c;
            }
        }
        // The line ended inside quotes: its break joins the field and the record goes on with the
        // next line.
        if (quoted_) {
            field_ += u'\n';
            return true;
        }
        return end_field() && end_record();
    }

    // An unclosed quote at the end closes its field and record; otherwise the last line already
    // ended its record.
    bool finish() { return !quoted_ || (end_field() && end_record()); }

private:
    bool end_field()
    {
        ++column_;
        // column_ is raised first, so a field in column most_columns + 1 fails; an empty field
        // takes a column but no cell.
        if (column_ > most_columns || sheet_.cells.size() >= std::size_t(most_cells))
            return false;
        if (!field_.isEmpty())
            sheet_.cells.push_back({row_, column_, without_formula_guard(field_), false});
        field_.clear();
        return true;
    }

    bool end_record()
    {
        column_ = 0;
        // row_ starts at 1, so most_rows records pass: with most_rows 2, ending the third makes
        // row_ 4, past 3.
        return ++row_ <= most_rows + 1;
    }

    Sheet& sheet_;
    QChar separator_;
    QString field_;
    bool quoted_ = false;
    int row_ = 1;
    int column_ = 0;
};

QString misfit_cause(const DecodedFile& file, const RawLine& line, const QString& save_as)
{
    if (line.other != OtherEncoding::none)
        return other_encoding_words(line.other) + QStringLiteral("；请在表格程序里改好这一行，或") + save_as;
    return QStringLiteral("这一行有无法识别的字节，既不是 %1 也不是 GB18030/GBK 编码；请")
               .arg(file.utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-8"))
           + save_as;
}

} // namespace

SheetRead read_table(const DecodedFile& decoded, QChar separator, const QString& save_as)
{
    SheetRead read;
    read.sheet.how_read = QStringLiteral("按 ") + decoded.encoding + (decoded.encoding.endsWith(u'）') ? "" : " ")
                          + QStringLiteral("读取");
    Records records(read.sheet, separator);
    // A file that was cut short reads no line and gets the size fault.
    bool within = !decoded.cut_short;
    for (std::size_t i = 0; within && i < decoded.lines.size(); ++i) {
        const RawLine& line = decoded.lines[i];
        within = records.add_line(line, line.fits ? QString() : misfit_cause(decoded, line, save_as));
    }
    if (!within || !records.finish())
        read.fault = QStringLiteral("表格太大（超过 %1 行、%2 列或 %3 格），不像是一个班级的名单")
                         .arg(most_rows).arg(most_columns).arg(most_cells);
    return read;
}

SheetRead read_csv(const QByteArray& bytes)
{
    const DecodedFile decoded = decode_names_file(bytes);
    return read_table(decoded, separator_of(decoded.lines), QStringLiteral("把文件另存为“CSV UTF-8（逗号分隔）”"));
}

} // namespace names
