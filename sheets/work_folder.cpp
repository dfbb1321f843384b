/*
 * Makes a uniquely named hidden folder in the target's folder, and deletes it with its contents
 * when the object goes.
 */
#include "work_folder.h"

#include "file_calls.h"
#include "path_text.h"

#include "error.h"
#include "file_io.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace classroom {

WorkFolder::WorkFolder(const std::string& target)
{
    std::string name = scores::folder_of(target) + "/.chengzhang-export-";
    if (platform::make_unique_folder(name) != 0)
        throw scores::ScoreError(scores::Step::create, errno, "cannot make a work folder beside " + target);
    // Set only once the folder exists; a throw above leaves nothing to remove.
    path_ = name;
}

WorkFolder::~WorkFolder()
{
    QDir(platform::path_text(path_.c_str())).removeRecursively();
}

} // namespace classroom
