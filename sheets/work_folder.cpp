#include "path_text.h"
#include "work_folder.h"

#include "error.h"
#include "file_io.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace classroom {

WorkFolder::WorkFolder(const std::string& target)
{
    std::string pattern = scores::folder_of(target) + "/.chengzhang-export-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        throw scores::ScoreError(scores::Step::create, errno, "cannot make a work folder beside " + target);
    path_ = name.data();
}

WorkFolder::~WorkFolder()
{
    QDir(platform::path_text(path_.c_str())).removeRecursively();
}

} // namespace classroom
