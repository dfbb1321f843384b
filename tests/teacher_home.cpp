/*
 * Gives a test a home of its own. The constructor saves HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and
 * XDG_DOCUMENTS_DIR, points HOME at a fresh TempDir and unsets the other three. The destructor
 * puts each one back as it was. The member folder exists before the constructor body runs, so HOME
 * always names a real folder.
 */
#include "teacher_home.h"

#include <cstdlib>
#include <sys/stat.h>

namespace testing_support {

namespace {

const char* const variables[4] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};

} // namespace

TeacherHome::TeacherHome()
{
    // `had_` keeps a variable that was unset apart from one that was set, even to an empty value,
    // so restoring can unset it again.
    for (int i = 0; i < 4; ++i) {
        if (const char* value = std::getenv(variables[i])) {
            had_[i] = true;
            saved_[i] = value;
        }
    }
    ::setenv("HOME", folder_.path().c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DOCUMENTS_DIR");
}

TeacherHome::~TeacherHome()
{
    for (int i = 0; i < 4; ++i) {
        if (had_[i])
            ::setenv(variables[i], saved_[i].c_str(), 1);
        else
            ::unsetenv(variables[i]);
    }
}

void TeacherHome::configure_user_dirs(const std::string& lines) const
{
    ::mkdir(folder_.file(".config").c_str(), 0700);
    write_all(folder_.file(".config/user-dirs.dirs"), lines);
}

} // namespace testing_support
