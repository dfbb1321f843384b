// Any names file: chosen by its suffix, or by its first bytes where a
// spreadsheet was saved under the other spreadsheet suffix.
#include "names_reader.h"

#include "csv_reader.h"
#include "file_bytes.h"
#include "name_column.h"
#include "xls_reader.h"
#include "xlsx_reader.h"

#include <QFile>
#include <QFileInfo>

namespace names {

namespace {

// How a file is read; text covers every suffix other than csv, xlsx and xls.
enum class Kind { text, csv, xlsx, xls };

// A .csv goes by its suffix alone; a .xlsx or .xls goes by its first four bytes (the zip signature
// or the compound-file signature), so a workbook saved under the other suffix still reads.
Kind kind_of(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv")
        return Kind::csv;
    if (suffix != u"xlsx" && suffix != u"xls")
        return Kind::text;
    QFile file(path);
    // A file that cannot be opened, or has fewer than four bytes, gives a head that matches
    // neither signature.
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    if (head == "PK\x03\x04")
        return Kind::xlsx;
    if (head == "\xD0\xCF\x11\xE0")
        return Kind::xls;
    // With neither signature, the suffix decides.
    return suffix == u"xlsx" ? Kind::xlsx : Kind::xls;
}

// Files a teacher may pick that hold a class list in a form not read here:
// what to do instead, or an empty text for any other file.
QString unread_kind_fault(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Compared after toLower, so .ODS matches like .ods; static, so the lists are built once.
    static const QStringList spreadsheets{QStringLiteral("ods"), QStringLiteral("fods"), QStringLiteral("ots"),
                                          QStringLiteral("et"),  QStringLiteral("ett"),  QStringLiteral("numbers"),
                                          QStringLiteral("xlsb")};
    static const QStringList documents{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("wps"),
                                       QStringLiteral("odt"), QStringLiteral("rtf"), QStringLiteral("pdf")};
    if (spreadsheets.contains(suffix))
        return QStringLiteral("这种表格文件（.%1）程序读不了；请用 Excel、WPS 或 LibreOffice 打开它，"
                              "另存为 Excel 表格（.xlsx），再选这个新文件")
            .arg(suffix);
    if (documents.contains(suffix))
        return QStringLiteral("这是文档（.%1），不是表格或文本文件；请把名单复制到 Excel、WPS 表格或记事本里，"
                              "存成 .xlsx 或 .txt 文件，再选这个新文件")
            .arg(suffix);
    return {};
}

// A failed byte read of a .csv becomes the fault of an empty sheet, in the same form the
// spreadsheet readers give.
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
    // A file of a kind that is not read is turned away before its bytes are read, with the advice
    // as its only fault.
    if (const QString fault = unread_kind_fault(path); !fault.isEmpty())
        return {{}, {(shown_as.isEmpty() ? path : shown_as) + QStringLiteral(": ") + fault}, {}};
    // Text files are read on their own path, which decodes the whole file and may still find a
    // tab-separated table in it.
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
