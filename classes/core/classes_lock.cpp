/*
 * Holds an exclusive lock on the classes folder's .lock file for as long as a ClassesLock lives.
 * Closing the descriptor in the destructor releases the lock.
 */
#include "classes_lock.h"

#include "class_error.h"
#include "class_place.h"
#include "user_files.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace classes {

ClassesLock::ClassesLock()
{
    make_folders(classes_folder());
    const QString path = classes_folder() + QStringLiteral("/.lock");
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw ClassError(ClassError::Kind::system, path, system_cause(errno));
    int locked;
    // flock blocks until the lock is free. A signal that interrupts the wait (EINTR) only restarts
    // it.
    while ((locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // A file system without locks (some network folders) still lets one
    // teacher make a class.
    if (locked != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS) {
        // errno is saved before close, since close may change it.
        const int error = errno;
        ::close(fd_);
        throw ClassError(ClassError::Kind::system, path, system_cause(error));
    }
}

ClassesLock::~ClassesLock()
{
    ::close(fd_);
}

} // namespace classes
