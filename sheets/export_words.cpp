/*
 * Turns the outcome of a table export into one sentence for the teacher. Success names the full
 * path. A failure gets words chosen by the exception's type, and a disk error is worded by its
 * step, its errno and the folder involved.
 */
#include "export_words.h"

#include "path_text.h"

#include "error.h"
#include "sheet_error.h"
#include "system_words.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <new>

namespace classroom {

namespace {

QString full_path(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

QString full_folder(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// The system's own text of an error is English without a locale: the
// teacher reads the program's words for it, with the folder it met.
QString disk_cause(const scores::ScoreError& e, const QString& typed)
{
    // Through links, the file the failure met, which the export names whole.
    const QString met = platform::path_text(e.file().c_str());
    // A relative file in the error falls back to the path the teacher typed, so the words still
    // name where the export was going.
    const QString path = QDir::isAbsolutePath(met) ? met : typed;
    const QString folder = full_folder(path);
    // These two steps are answered before the errno is looked at, whatever number it carries.
    if (e.step() == scores::Step::not_a_file)
        return QStringLiteral("%1 不是普通文件，请换一个文件名").arg(full_path(path));
    if (e.step() == scores::Step::foreign_link)
        return QStringLiteral("%1 是别的用户放在共用文件夹里的链接，为了安全不跟着它写，请换一个文件名").arg(full_path(path));
    switch (e.error_number()) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限在这个文件夹里写文件（%1）").arg(folder);
    case ENOENT:
        return QStringLiteral("文件夹 %1 不存在").arg(folder);
    case ENOTDIR:
        return QStringLiteral("%1 不是一个文件夹").arg(folder);
    case EISDIR:
        return QStringLiteral("%1 是一个文件夹，请换一个文件名").arg(full_path(path));
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长，请换一个短一些的名字");
    case EINVAL:
    case EILSEQ:
        return QStringLiteral("这个磁盘上不能用这样的文件名（%1），请换一个名字，不要用 ? : * 这类符号")
            .arg(QFileInfo(path).fileName());
    case ELOOP:
        return QStringLiteral("%1 是一个绕回自己的链接").arg(full_path(path));
    // An errno of 0 gets generic write words that name the file.
    case 0:
        return QStringLiteral("写文件时出错（%1）").arg(full_path(path));
    default:
        break;
    }
    // Every other errno takes the shared words of system_words, followed by the folder in
    // parentheses.
    return QStringLiteral("%1（%2）").arg(scores::system_words(e.error_number()), folder);
}

QString cause(const std::exception& failure, const QString& path)
{
    // The types are checked in this order; anything that is none of them gets the words for an
    // unexpected error.
    if (const auto* e = dynamic_cast<const scores::ScoreError*>(&failure))
        return disk_cause(*e, path);
    if (const auto* e = dynamic_cast<const SheetError*>(&failure))
        return e->words();
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return QStringLiteral("电脑的内存不够用");
    return QStringLiteral("程序出了意外的错误");
}

} // namespace

QString exported_words(const QString& path)
{
    return QStringLiteral("表格已经导出到 %1").arg(full_path(path));
}

QString export_failure_words(const std::exception& failure, const QString& path)
{
    return QStringLiteral("没有导出表格：%1。").arg(cause(failure, path));
}

} // namespace classroom
