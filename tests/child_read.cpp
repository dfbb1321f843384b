/*
 * Forks a child that reads a names file, writes the reader's faults to a file in a temporary
 * folder and exits, while the parent waits on it with wait4 to collect the child's peak resident
 * memory. The faults are read back only after a zero exit status.
 */
#include "child_read.h"

#include "names_reader.h"
#include "support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace names_testing {

ChildRead read_in_child(const std::string& path, const std::string& shown_as)
{
    testing_support::TempDir out;
    const std::string answer = out.file("faults");
    const pid_t child = ::fork();
    if (child == 0) {
        const names::NamesRead read = names::read_names_file(QString::fromStdString(path), false, QString::fromStdString(shown_as));
        const int fd = ::open(answer.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Faults travel through a file because the child's memory is its own. _exit skips
        // destructors, so the child does not remove the folder the parent still reads, and a
        // failed open or short write gives status 1, leaving faults empty.
        const QByteArray bytes = read.faults.join(u'\n').toUtf8();
        ::_exit(fd >= 0 && ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size() ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    ChildRead run;
    run.peak_kib = usage.ru_maxrss;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.faults = QString::fromStdString(testing_support::read_all(answer)).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

long own_peak_kib()
{
    return read_in_child(NAMES_FIXTURES "/class.txt", "class.txt").peak_kib;
}

} // namespace names_testing
