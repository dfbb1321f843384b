#pragma once

#include <QByteArray>
#include <QString>

namespace names {

// How a helper program's run ended.
struct HelperRun {
    enum class End {
        exited,       // `status` is its exit code
        signalled,    // `status` is the signal
        timed_out,    // killed when the time was up
        too_much,     // killed when it wrote more than it may
        not_started,  // `status` is errno
    };
    End end = End::not_started;
    int status = 0;
    QByteArray out;   // its standard output
};

// Runs `program` with `argument` (posix_spawn, no shell: safe in a process
// with threads), its standard input and error on /dev/null, and collects
// its standard output: at most `most` bytes, for at most `seconds` seconds
// of wall time, after which it is killed.
HelperRun run_helper(const QString& program, const QString& argument, int seconds, qint64 most);

} // namespace names
