#include "startup.h"

#include "console.h"
#include "listing.h"
#include "program.h"
#include "score_file.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

namespace classroom {

namespace {

// The toolkit sees the program's name alone: options such as -reverse or
// -stylesheet change nothing.
int toolkit_argc = 1;
char toolkit_name[] = "chengzhang";
char* toolkit_argv[] = {toolkit_name, nullptr};

QtMessageHandler toolkit_handler = nullptr;
// Set once a failed start-up has been reported: the toolkit's own messages
// would only add noise to that report.
bool failure_reported = false;

// Qt aborts after a fatal message (no display, no platform plugin); the
// program reports it as a failed start-up instead.
void handle_toolkit_message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        if (!failure_reported)
            report("chengzhang: start-up failed: " + text.toStdString());
        std::_Exit(1);
    }
    if (!failure_reported)
        toolkit_handler(type, context, text);
}

// Started from a desktop menu, nobody reads standard error: the report is
// shown in a message box too, on a real display.
void show_failure(const std::string& message)
{
    if (::isatty(STDERR_FILENO))
        return;
    QApplication app(toolkit_argc, toolkit_argv);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("成长记录"),
                    QStringLiteral("成长记录无法启动：\n") + QString::fromStdString(message));
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

int fail_start_up(const std::string& message)
{
    report("chengzhang: start-up failed: " + message);
    failure_reported = true;
    show_failure(message);
    return 1;
}

} // namespace

int start_up()
{
    prepare_standard_streams();
    toolkit_handler = qInstallMessageHandler(handle_toolkit_message);
    try {
        build_roster_and_table();
        if (auto loaded = scores::read_score_file())
            chengji = std::move(*loaded);
        write_listing(scores::table_listing(chengji));
    } catch (const std::exception& e) {
        return fail_start_up(e.what());
    }

    QApplication app(toolkit_argc, toolkit_argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(CHENGZHANG_APP_ID));
    build_main_window();
    // The program ends with its main window; chart windows still open close
    // with it.
    QObject::connect(window, &QObject::destroyed, &app, [] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    window->show();
    return app.exec();
}

} // namespace classroom
