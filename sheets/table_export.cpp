#include "table_export.h"

#include "path_text.h"
#include "file_calls.h"

#include "csv_writer.h"
#include "file_kind.h"
#include "held_messages.h"
#include "new_file.h"
#include "score_file.h"
#include "sheet_error.h"
#include "work_folder.h"
#include "score_sheet.h"
#include "xlsx_writer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

namespace classroom {

namespace {

// The workbook as the library left it; a failure carries the errno.
QByteArray read_back(const std::string& path)
{
    scores::FileDescriptor file(platform::open(path, O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throw scores::ScoreError(scores::Step::read, errno, "cannot open the workbook " + path);
    QByteArray bytes;
    char block[65536];
    for (;;) {
        const ssize_t got = platform::read(file.get(), block, sizeof block);
        if (got == 0)
            return bytes;
        if (got < 0 && errno != EINTR)
            throw scores::ScoreError(scores::Step::read, errno, "cannot read back the workbook " + path);
        if (got > 0)
            bytes.append(block, qsizetype(got));
    }
}

// The workbook library writes only to a named file: it writes into a
// folder beside the target, and the bytes then take the same way as a CSV's.
QByteArray xlsx_bytes(const SheetContent& content, const std::string& target)
{
    const WorkFolder folder(target);
    const std::string path = folder.path() + "/sheet.xlsx";
    {
        const HeldMessages quiet;
        write_xlsx(platform::path_text(path.c_str()), content);
    }
    return read_back(path);
}

// Only a regular file is replaced: a rename over a FIFO or a device would
// put a file where something else of the system stood.
void require_regular_or_nothing(const std::string& target)
{
    platform::Stat st {};
    if (platform::stat(target, st) != 0) {
        if (errno == ENOENT)
            return;
        throw scores::ScoreError(scores::Step::examine, errno, "cannot examine " + target);
    }
    if (S_ISDIR(st.st_mode))
        throw scores::ScoreError(scores::Step::check_target, EISDIR, "cannot export over " + target);
    if (!S_ISREG(st.st_mode))
        throw scores::ScoreError(scores::Step::not_a_file, 0,
                                 "cannot export over " + target + ": it is " + scores::file_kind(st.st_mode) +
                                     ", not a regular file");
}

// A link may lead to a score file, of this class or another: a table
// written there would take the place of all its scores.
void refuse_a_score_file(const std::string& target)
{
    const QString file = platform::path_text(target.c_str());
    if (QFileInfo(file).fileName().compare(QString::fromStdString(scores::score_file_name), Qt::CaseInsensitive) == 0)
        throw SheetError("cannot export over the score file " + target,
                         QStringLiteral("这个名字指向成绩文件 %1，表格不能写在它上面，请换一个文件名").arg(file));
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

void write_sheet_file(const SheetContent& content, const QString& path)
{
    const std::optional<SheetFormat> format = format_of(path);
    if (!format)
        throw SheetError("neither .xlsx nor .csv: " + path.toStdString(),
                         QStringLiteral("文件名要以 .xlsx 或 .csv 结尾"));
    const std::string target = scores::follow_links(platform::path_bytes(path).toStdString());
    refuse_a_score_file(target);
    // Failures name the file the links led to: its folder is the one that
    // is full, missing or closed to the teacher.
    try {
        require_regular_or_nothing(target);
        const QByteArray bytes =
            *format == SheetFormat::csv ? csv_bytes(content.points) : xlsx_bytes(content, target);
        write_beside(target, bytes);
    } catch (const scores::ScoreError& e) {
        if (!e.file().empty())
            throw;
        throw e.in_file(target);
    }
}

} // namespace classroom
