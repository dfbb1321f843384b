#pragma once

#include <QString>

#include <stdexcept>

namespace classes {

// A class that cannot be made, read, changed or removed: the file or folder
// concerned and the cause in the teacher's words (a system call's errno
// said in Chinese), so that the window, the commands and the main
// program's start-up say the same.
class ClassError : public std::runtime_error {
public:
    enum class Kind {
        refused,     // the teacher's input: a class name taken, a name rule
        missing,     // no class of that name or id, or its files are gone
        damaged,     // its files were edited into faults
        system,      // a file or folder could not be written or read
    };

    ClassError(Kind kind, QString path, QString cause);

    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }
    const QString& cause() const { return cause_; }

private:
    Kind kind_;
    QString path_;
    QString cause_;
};

// What errno `error` means, as the teacher reads it.
QString system_cause(int error);

} // namespace classes
