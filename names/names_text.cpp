// A text file of names, one a line: decoded as a whole, blank lines and
// "#" comments skipped, a header line above the names and the lines of
// totals and signatures below them skipped with a note. A tab-separated
// file with a names header (Excel's "Unicode 文本") is a table.
#include "names_text.h"

#include "csv_reader.h"
#include "file_bytes.h"
#include "list_end.h"
#include "name_checks.h"
#include "name_column.h"
#include "names_encoding.h"

namespace names {

namespace {

const QString save_as_utf8 = QStringLiteral(
    "请把文件另存为 UTF-8：在 WPS 或记事本中“另存为”，编码选“UTF-8”；"
    "在 Excel 中“另存为”，文件类型选“Unicode 文本 (*.txt)”");

QString undecodable_cause(const DecodedFile& file, const RawLine& line)
{
    if (file.utf16)
        return QStringLiteral("这一行的字节不是有效的 UTF-16 编码；") + save_as_utf8;
    if (line.other != OtherEncoding::none)
        return other_encoding_words(line.other) + QStringLiteral("（可能是从别的文件复制来的）；请删去这一行，重新输入这个名字");
    return QStringLiteral("这一行有无法识别的字节，既不是 UTF-8 也不是 GB18030/GBK 编码；") + save_as_utf8;
}

// Whether the first line with a tab, among the first lines written, has a
// names header among its fields: a table saved as text.
bool is_tab_table(const DecodedFile& file)
{
    int written = 0;
    for (const RawLine& line : file.lines) {
        const QString text = trimmed(line.text);
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (++written > 10)
            return false;
        if (!text.contains(u'\t'))
            continue;
        for (QString field : text.split(u'\t')) {
            if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
                field = field.mid(1, field.size() - 2);
            if (is_names_header(field))
                return true;
        }
        return false;
    }
    return false;
}

NamesRead names_of_tab_table(const QString& shown_as, const DecodedFile& decoded, bool keep_order)
{
    SheetRead read = read_table(decoded, u'\t', QStringLiteral("在 Excel 中把文件另存为“Unicode 文本 (*.txt)”"));
    if (!read.fault.isEmpty())
        return {{}, {shown_as + QStringLiteral(": ") + read.fault}, {}};
    read.sheet.how_read += QStringLiteral("，是用制表符分开的表格");
    return names_from_sheet(shown_as, read.sheet, keep_order);
}

// The lines after the list: totals and signatures at the end of the file,
// below the last name.
std::size_t end_of_list(const std::vector<RawLine>& lines)
{
    std::size_t end = lines.size();
    for (; end > 0; --end) {
        const RawLine& line = lines[end - 1];
        const QString text = trimmed(line.text);
        const bool skipped = line.fits && (text.isEmpty() || text.startsWith(u'#'));
        if (!skipped && !(line.fits && is_after_list(text, true)))
            break;
    }
    return end;
}

} // namespace

NamesRead read_names_text(const QString& shown_as, const QByteArray& bytes, bool keep_order)
{
    const DecodedFile decoded = decode_names_file(bytes);
    if (is_tab_table(decoded))
        return names_of_tab_table(shown_as, decoded, keep_order);
    NameChecks checks(shown_as, Place::line);
    const std::size_t list_end = end_of_list(decoded.lines);
    if (decoded.cut_short)
        checks.file_fault(QStringLiteral("文件超过 %1 行，不像是一个名单文件").arg(most_lines));
    bool before_first_name = true;
    for (std::size_t i = 0; i < decoded.lines.size(); ++i) {
        const RawLine& line = decoded.lines[i];
        if (!line.fits) {
            checks.fault(line.number, undecodable_cause(decoded, line));
            continue;
        }
        const QString text = trimmed(line.text);
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (i >= list_end) {
            checks.note(line.number, after_list_note(text));
            continue;
        }
        if (before_first_name && is_names_header(text)) {
            checks.note(line.number, QStringLiteral("“%1”是表头，不算名字").arg(text));
            before_first_name = false;
            continue;
        }
        before_first_name = false;
        if (is_after_list(text, true))
            checks.fault(line.number, within_list_cause(text, QStringLiteral("这一行")));
        else
            checks.take(line.number, text);
    }
    // No blank after a closing bracket: "按 UTF-8（带 BOM）读取".
    const QString gap = decoded.encoding.endsWith(u'）') ? QString() : QStringLiteral(" ");
    return checks.result(keep_order, QStringLiteral("按 ") + decoded.encoding + gap + QStringLiteral("读取"),
                         QStringLiteral("文件里没有名字（空行和以 # 开头的行不算名字）"));
}

NamesRead read_names_text_file(const QString& path, bool keep_order, const QString& shown_as)
{
    const QString file = shown_as.isEmpty() ? path : shown_as;
    const FileBytes in = read_file_bytes(path, text_file_most);
    if (!in.fault.isEmpty())
        return {{}, {file + QStringLiteral(": ") + in.fault}, {}};
    return read_names_text(file, in.bytes, keep_order);
}

} // namespace names
