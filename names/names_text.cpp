// A text file of names, one a line: decoded line by line, blank lines and
// "#" comments skipped, a header line above the names skipped with a note.
#include "names_text.h"

#include "file_bytes.h"
#include "name_checks.h"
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
    if (line.gb18030)
        return QStringLiteral("这一行是 GB18030/GBK 编码，文件的其他行却是 UTF-8（可能是从别的文件复制来的）；"
                              "请删去这一行，重新输入这个名字");
    return QStringLiteral("这一行有无法识别的字节，既不是 UTF-8 也不是 GB18030/GBK 编码；") + save_as_utf8;
}

} // namespace

NamesRead read_names_text(const QString& shown_as, const QByteArray& bytes, bool keep_order)
{
    const DecodedFile decoded = decode_names_file(bytes);
    NameChecks checks(shown_as, Place::line);
    if (decoded.cut_short)
        checks.file_fault(QStringLiteral("文件超过 %1 行，不像是一个名单文件").arg(most_lines));
    bool before_first_name = true;
    for (const RawLine& line : decoded.lines) {
        if (!line.fits) {
            checks.fault(line.number, undecodable_cause(decoded, line));
            continue;
        }
        const QString text = trimmed(line.text);
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (before_first_name && is_names_header(text)) {
            checks.note(line.number, QStringLiteral("“%1”是表头，不算名字").arg(text));
            before_first_name = false;
            continue;
        }
        before_first_name = false;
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
