// Any names file: chosen by its suffix, or by its first bytes where a
// spreadsheet was saved under the other spreadsheet suffix.
#include "names_reader.h"

#include "csv_sheet.h"
#include "file_bytes.h"
#include "name_column.h"
#include "xls_sheet.h"
#include "xlsx_sheet.h"

#include <QFile>
#include <QFileInfo>

namespace names {

namespace {

enum class Kind { text, csv, xlsx, xls };

Kind kind_of(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv")
        return Kind::csv;
    if (suffix != u"xlsx" && suffix != u"xls")
        return Kind::text;
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    if (head == "PK\x03\x04")
        return Kind::xlsx;
    if (head == "\xD0\xCF\x11\xE0")
        return Kind::xls;
    return suffix == u"xlsx" ? Kind::xlsx : Kind::xls;
}

SheetRead read_sheet(const QString& path, Kind kind)
{
    if (kind == Kind::xlsx)
        return read_xlsx_file(path);
    if (kind == Kind::xls)
        return read_xls_file(path);
    const FileBytes in = read_file_bytes(path, text_file_most);
    if (!in.fault.isEmpty())
        return {{}, in.fault};
    return read_csv(in.bytes);
}

} // namespace

NamesRead read_names_file(const QString& path, bool keep_order, const QString& shown_as)
{
    const Kind kind = kind_of(path);
    if (kind == Kind::text)
        return read_names_text_file(path, keep_order, shown_as);
    const QString file = shown_as.isEmpty() ? path : shown_as;
    const SheetRead read = read_sheet(path, kind);
    if (!read.fault.isEmpty())
        return {{}, {file + QStringLiteral(": ") + read.fault}, {}};
    return names_from_sheet(file, read.sheet, keep_order);
}

} // namespace names
