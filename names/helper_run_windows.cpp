#include "helper_run.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <cerrno>

namespace names {

namespace {

// What QProcess says of a program that never ran, as the errno the words
// of the faults know.
int errno_of(QProcess::ProcessError error)
{
    return error == QProcess::FailedToStart ? ENOENT : EIO;
}

} // namespace

// Windows has no posix_spawn: QProcess starts the helper, with no console
// window of its own, and its standard input and error closed.
HelperRun run_helper(const QString& program, const QString& argument, int seconds, qint64 most)
{
    HelperRun run;
    QProcess helper;
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(program, {argument}, QIODevice::ReadOnly);
    if (!helper.waitForStarted()) {
        run.status = errno_of(helper.error());
        return run;
    }
    run.end = HelperRun::End::exited;
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    while (helper.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            run.end = HelperRun::End::timed_out;
            break;
        }
        helper.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        run.out += helper.readAllStandardOutput();
        if (run.out.size() > most) {
            run.end = HelperRun::End::too_much;
            break;
        }
    }
    if (run.end != HelperRun::End::exited) {
        helper.kill();
        helper.waitForFinished();
        return run;
    }
    run.out += helper.readAllStandardOutput();
    if (run.out.size() > most) {
        run.end = HelperRun::End::too_much;
        return run;
    }
    if (helper.exitStatus() == QProcess::CrashExit) {
        run.end = HelperRun::End::signalled;
        run.status = helper.exitCode();
    } else {
        run.status = helper.exitCode();
    }
    return run;
}

} // namespace names
