#include "working_folder.h"

#include "path_text.h"
#include "file_calls.h"

#include "error.h"
#include "medium.h"
#include "file_io.h"
#include "score_file.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>

namespace classroom {

namespace {

struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const Identity&) const = default;
};

// The folder and, where the score file is a link, its target's folder, as
// start-up found them.
struct Started {
    Identity folder;
    std::optional<scores::Medium> medium;
    std::optional<scores::Medium> target_medium;
};

QString remembered;
std::optional<Started> started;

std::optional<Identity> identity_at(const std::string& path)
{
    platform::Stat st {};
    if (platform::stat(path, st) != 0 || st.st_nlink == 0)
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

// The process's folder, unless it was removed: a removed folder can never
// take the score file again, even once a folder of its name is back.
std::optional<Identity> identity_of_here()
{
    return identity_at(".");
}

std::string remembered_path()
{
    return platform::path_bytes(remembered).toStdString();
}

std::string remembered_file()
{
    return platform::path_bytes(QDir(remembered).filePath(QStringLiteral("zsm1.pkl"))).toStdString();
}

// The score file's link target as a full path, or none where the score file
// is no link or its links cannot be followed (the save then says why).
std::optional<std::string> link_target()
{
    try {
        const std::string target = scores::follow_links(scores::score_file_name);
        if (target == scores::score_file_name)
            return std::nullopt;
        const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(platform::path_text(target.c_str())));
        return platform::path_bytes(full).toStdString();
    } catch (const scores::ScoreError&) {
        return std::nullopt;
    }
}

std::optional<scores::Medium> link_target_medium()
{
    const std::optional<std::string> target = link_target();
    return target ? scores::medium_of(scores::folder_of(*target)) : std::nullopt;
}

// Still in start-up's folder, which is still the one at its path. A stick
// pulled out and put back shows here as a folder that a FUSE file system
// still describes as it was for a moment after it died.
bool works_where_started(const std::string& path)
{
    const std::optional<Identity> here = identity_of_here();
    return here == started->folder && identity_at(path) == here;
}

void go_back(const std::string& path)
{
    try {
        if (started->medium)
            scores::expect_on_medium(*started->medium, path);
        if (platform::chdir(path) != 0)
            throw scores::ScoreError(scores::Step::check_target, errno, "cannot go back to the folder it started in");
    } catch (const scores::ScoreError& e) {
        throw e.in_file(remembered_file());
    }
}

// A link onto a stick: its target's folder on the medium start-up saw.
void expect_target_on_its_medium()
{
    if (!started->target_medium)
        return;
    const std::optional<std::string> target = link_target();
    if (!target)
        return;
    try {
        scores::expect_on_medium(*started->target_medium, scores::folder_of(*target));
    } catch (const scores::ScoreError& e) {
        throw e.in_file(*target);
    }
}

} // namespace

UnusableFolder::UnusableFolder(QString folder, int error)
    : std::runtime_error(platform::path_bytes(folder).toStdString() + ": cannot enter the scores folder: " +
                         std::strerror(error)),
      folder_(std::move(folder)), error_(error)
{
}

void enter_working_folder(const QString& folder)
{
    if (platform::chdir(platform::path_bytes(folder).toStdString()) != 0)
        throw UnusableFolder(folder, errno);
}

void remember_working_folder()
{
    remembered = QDir::currentPath();
    started.reset();
    if (const std::optional<Identity> here = identity_of_here())
        started = Started{*here, scores::medium_of(remembered_path()), link_target_medium()};
}

const QString& working_folder()
{
    return remembered;
}

void return_to_working_folder()
{
    if (remembered.isEmpty() || !started)
        return;
    const std::string path = remembered_path();
    if (!works_where_started(path))
        go_back(path);
    expect_target_on_its_medium();
}

} // namespace classroom
