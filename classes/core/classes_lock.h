#pragma once

namespace classes {

// Holds the teacher's classes still while one is made, renamed or removed:
// two commands (or a command and the class window) making a class of the
// same name at once would each find the name free. An exclusive lock on
// `<classes folder>/.lock`, waited for; throws ClassError (system) where
// the folder or the lock cannot be had.
class ClassesLock {
public:
    ClassesLock();
    ~ClassesLock();
    ClassesLock(const ClassesLock&) = delete;
    ClassesLock& operator=(const ClassesLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace classes
