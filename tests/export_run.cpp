/*
 * Runs the built program with --export on one score file the way a script would, and gathers how
 * it ended and what it printed. export_in strips display, platform and locale variables, may set
 * TMPDIR, and can start the program through setpriv as uid and gid 65534 with no groups.
 * nobody_can_run_the_program checks that this identity may execute the program.
 */
#include "export_run.h"

#include <QProcess>
#include <QStringList>

namespace export_testing {

Outcome export_in(const std::string& folder, const std::string& file, const Run& how)
{
    const bool as_nobody = how.as_nobody;
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(folder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_ALL"})
        environment.remove(QString::fromLatin1(name));
    if (!how.temporary_folder.empty())
        environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(how.temporary_folder));
    program.setProcessEnvironment(environment);
    QStringList arguments{QString::fromStdString(how.program), QStringLiteral("--export"), QString::fromStdString(file)};
    if (as_nobody)
        arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + arguments;
    // Under setpriv, the program path stays among the arguments after setpriv's options; otherwise
    // takeFirst pulls it out to be the executable.
    program.start(as_nobody ? QStringLiteral("setpriv") : arguments.takeFirst(), arguments);
    Outcome run;
    run.finished = program.waitForFinished(60000) && program.exitStatus() == QProcess::NormalExit;
    run.status = program.exitCode();
    run.out = program.readAllStandardOutput().toStdString();
    run.err = program.readAllStandardError().toStdString();
    return run;
}

bool nobody_can_run_the_program()
{
    return QProcess::execute("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "test", "-x",
                                         CHENGZHANG_PROGRAM}) == 0;
}

} // namespace export_testing
