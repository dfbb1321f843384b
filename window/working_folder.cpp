#include "working_folder.h"

#include "error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace classroom {

namespace {

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

QString remembered;
std::optional<Identity> started_in;

// The process's folder, unless it was removed: a removed folder can never
// take the score file again, even once a folder of its name is back.
std::optional<Identity> identity_of_here()
{
    struct stat here {};
    if (::stat(".", &here) != 0 || here.st_nlink == 0)
        return std::nullopt;
    return Identity{here.st_dev, here.st_ino};
}

} // namespace

void remember_working_folder()
{
    remembered = QDir::currentPath();
    started_in = identity_of_here();
}

const QString& working_folder()
{
    return remembered;
}

FolderFound return_to_working_folder()
{
    if (remembered.isEmpty() || !started_in || identity_of_here() == started_in)
        return FolderFound::as_started;
    if (::chdir(QFile::encodeName(remembered).constData()) != 0)
        throw scores::ScoreError(scores::Step::check_target, errno, "cannot go back to the folder it started in")
            .in_file(QFile::encodeName(QDir(remembered).filePath(QStringLiteral("zsm1.pkl"))).toStdString());
    return identity_of_here() == started_in ? FolderFound::as_started : FolderFound::put_back;
}

} // namespace classroom
