#pragma once

#include "support.h"

#include <QString>

#include <string>

namespace testing_support {

// A teacher's account of its own for one test: HOME, XDG_DATA_HOME and
// XDG_CONFIG_HOME point into a fresh folder (the XDG variables at their
// defaults under it), restored at the end.
class TeacherHome {
public:
    TeacherHome();
    ~TeacherHome();
    TeacherHome(const TeacherHome&) = delete;
    TeacherHome& operator=(const TeacherHome&) = delete;

    const std::string& path() const { return folder_.path(); }
    QString qpath() const { return QString::fromStdString(folder_.path()); }
    std::string file(std::string_view name) const { return folder_.file(name); }

    // Writes ~/.config/user-dirs.dirs with these lines.
    void configure_user_dirs(const std::string& lines) const;

private:
    TempDir folder_;
    std::string saved_[4];
    bool had_[4] = {};
};

} // namespace testing_support
