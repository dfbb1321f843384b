#include "startup.h"

#include "chinese_texts.h"
#include "class_start.h"
#include "console.h"
#include "failure_words.h"
#include "failures.h"
#include "first_paint.h"
#include "lesson_keeping.h"
#include "lesson_save.h"
#include "listing.h"
#include "lost_lesson_offer.h"
#include "program.h"
#include "own_folder.h"
#include "standard_streams.h"
#include "working_folder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace classroom {

namespace {

// The toolkit sees the program's name alone: options such as -reverse or
// -stylesheet change nothing. Each class's program has a name of its own,
// so that task bars tell their windows apart.
int toolkit_argc = 1;
char toolkit_name[] = CHENGZHANG_PROGRAM;
char* toolkit_argv[] = {toolkit_name, nullptr};
// The menu entry that docks and task bars match the window with.
QString desktop_file = QStringLiteral(CHENGZHANG_APP_ID);
// A class's program name, when the program runs for one.
QByteArray class_program;
// The class's id, for the lesson's record; empty for the built-in class.
QString lesson_class;

void take_identity(const DesktopIdentity& identity)
{
    class_program = identity.program;
    toolkit_argv[0] = class_program.data();
    desktop_file = identity.desktop_file;
}

QtMessageHandler toolkit_handler = nullptr;
// Set once a failed start-up has been reported: the toolkit's own messages
// would only add noise to that report.
bool failure_reported = false;
// Set once the event loop runs: a fatal message then is no failed start-up.
bool running = false;

// Qt aborts after a fatal message (no display, no platform plugin, a lost
// display connection); the program reports it and ends with status 1.
void handle_toolkit_message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        if (!failure_reported)
            report((running ? "chengzhang: stopped by a fatal toolkit error: " : "chengzhang: start-up failed: ") +
                   text.toStdString());
        std::_Exit(1);
    }
    if (!failure_reported)
        toolkit_handler(type, context, text);
}

// Started from a desktop menu, nobody reads standard error: the failure is
// shown in a message box too, on a real display, in the teacher's words
// with the technical cause below them.
void show_failure(const std::exception& failure)
{
    if (platform::error_output_is_read())
        return;
    std::optional<QApplication> own;
    if (!qApp) {
        own.emplace(toolkit_argc, toolkit_argv);
        install_chinese_texts();
    }
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("成长记录"),
                    QStringLiteral("成长记录无法启动。\n\n") + start_up_failure_words(failure));
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QStringLiteral("技术信息（给帮您的人看）：\n") + QString::fromStdString(failure.what()));
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

int fail_start_up(const std::exception& failure)
{
    report(std::string("chengzhang: start-up failed: ") + failure.what());
    failure_reported = true;
    show_failure(failure);
    return 1;
}

void load_table()
{
    build_roster_and_table();
    scores::LoadedFile loaded = scores::load_score_file();
    if (loaded.table)
        chengji = std::move(*loaded.table);
    seen_file = loaded.seen;
    write_listing(scores::table_listing(chengji));
}

// Start-up after `enter_folder`, which moves to another working folder
// first or does nothing.
int start_up_in(const std::function<void()>& enter_folder, void (*build_window)())
{
    prepare_standard_streams();
    toolkit_handler = qInstallMessageHandler(handle_toolkit_message);
    try {
        enter_folder();
        remember_working_folder();
        load_table();
        begin_lesson_record(lesson_class);
    } catch (const std::exception& e) {
        return fail_start_up(e);
    } catch (...) {
        return fail_start_up(UnknownFailure());
    }

    QApplication app(toolkit_argc, toolkit_argv);
    QGuiApplication::setDesktopFileName(desktop_file);
    install_chinese_texts();
    try {
        build_window();
    } catch (const std::exception& e) {
        delete window;
        return fail_start_up(e);
    } catch (...) {
        delete window;
        return fail_start_up(UnknownFailure());
    }
    // The program ends with its main window; chart windows still open close
    // with it.
    QObject::connect(window, &QObject::destroyed, &app, [] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    window->show();
    // Once the window stands on the screen, and never before the listing.
    after_first_paint(window, [] { offer_lost_lessons(); });
    running = true;
    return app.exec();
}

} // namespace

int start_up(void (*build_window)())
{
    return start_up_in(enter_own_folder, build_window);
}

int start_up_for_class(const QString& id, void (*build_window)())
{
    lesson_class = id;
    return start_up_in([&id] { take_identity(enter_class(id)); }, build_window);
}

int start_up_in_folder(const QString& folder, void (*build_window)())
{
    return start_up_in([&folder] { enter_working_folder(folder); }, build_window);
}

} // namespace classroom
