#include "working_folder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace classroom {

namespace {

QString remembered;

} // namespace

void remember_working_folder()
{
    remembered = QDir::currentPath();
}

const QString& working_folder()
{
    return remembered;
}

void return_to_working_folder()
{
    struct stat here {};
    const bool removed = ::stat(".", &here) != 0 || here.st_nlink == 0;
    if (removed && !remembered.isEmpty())
        static_cast<void>(::chdir(QFile::encodeName(remembered).constData()));
}

} // namespace classroom
