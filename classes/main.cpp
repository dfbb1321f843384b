// 成长记录 · 班级: the teacher's own classes, made from a names file without a
// build. With arguments it runs one of the commands and needs no display.
#include "chinese_texts.h"
#include "classes_window.h"
#include "commands.h"
#include "program_arguments.h"

#include <QApplication>
#include <QDir>

namespace {

// The main program that the classes' menu entries start, installed (and
// built) beside this one.
QString main_program()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(CHENGZHANG_MAIN_PROGRAM));
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = [&] {
        QStringList list;
        for (const std::string& argument : platform::utf8_arguments(argc, argv))
            list << QString::fromStdString(argument);
        return list;
    }();
    if (classes::is_command(arguments)) {
        QCoreApplication app(argc, argv);
        return classes::run_command(arguments, main_program());
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(CHENGZHANG_CLASSES_APP_ID));
    classroom::install_chinese_texts();
    classes::ClassesWindow window(main_program());
    window.show();
    return app.exec();
}
