#include "table_export.h"

#include "csv_sheet.h"
#include "new_file.h"
#include "sheet_error.h"
#include "xlsx_sheet.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace classroom {

namespace {

// The workbook library writes only to a named file: it writes into a
// folder of its own, and the bytes then take the same way as a CSV's.
QByteArray xlsx_bytes(const QList<ChartPoint>& points, const TableHeading& heading, const QDate& date)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw SheetError("cannot make a temporary folder: " + folder.errorString().toStdString(),
                         QStringLiteral("临时文件夹 %1 不能用（%2）").arg(QDir::tempPath(), folder.errorString()));
    const QString path = folder.filePath(QStringLiteral("sheet.xlsx"));
    write_xlsx(path, points, heading, date);
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        throw SheetError("cannot read back " + path.toStdString() + ": " + written.errorString().toStdString(),
                         QStringLiteral("生成表格时出错（%1）").arg(written.errorString()));
    return written.readAll();
}

// An export has no old file to keep in place: where the folder takes no new
// file or no rename, the export fails with the reason.
void write_beside(const std::string& target, const QByteArray& bytes)
{
    scores::NewFile file;
    if (const scores::Replacing made = file.create_beside(target, 0666); made.needs_in_place())
        throw scores::ScoreError(scores::Step::create, made.cause(), "cannot create a new file beside " + target);
    file.write_durably(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (const scores::Replacing renamed = file.rename_over(target); renamed.needs_in_place())
        throw scores::ScoreError(scores::Step::rename, renamed.cause(), "cannot rename the new file over " + target);
    scores::sync_folder_of(target);
}

} // namespace

std::optional<SheetFormat> format_of(const QString& path)
{
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return SheetFormat::xlsx;
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return SheetFormat::csv;
    return std::nullopt;
}

void write_sheet_file(const QList<ChartPoint>& points, const TableHeading& heading, const QDate& date,
                  const QString& path)
{
    const std::optional<SheetFormat> format = format_of(path);
    if (!format)
        throw SheetError("neither .xlsx nor .csv: " + path.toStdString(),
                         QStringLiteral("文件名要以 .xlsx 或 .csv 结尾"));
    const QByteArray bytes = *format == SheetFormat::csv ? csv_bytes(points) : xlsx_bytes(points, heading, date);
    write_beside(scores::follow_links(QFile::encodeName(path).toStdString()), bytes);
}

} // namespace classroom
