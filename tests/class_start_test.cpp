// The program prepared for a class of the class window, in the test's own
// process under the offscreen platform: the roster in the pieces' form, the
// banner's school, the working folder, the window's desktop names.
#include "class_error.h"
#include "class_place.h"
#include "class_start.h"
#include "class_store.h"
#include "name_text.h"
#include "program.h"
#include "teacher_home.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

#include <memory>

using testing_support::TeacherHome;

class ClassStartTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TeacherHome> home;

private slots:
    void init() { home = std::make_unique<TeacherHome>(); }
    void cleanup()
    {
        delete classroom::window;
        classroom::own_class.reset();
        home.reset();
    }

    void the_class_gives_roster_banner_folder_and_desktop_names()
    {
        QStringList names;
        for (int i = 1; i <= 6; ++i)
            names << QStringLiteral("学生%1").arg(i);
        const classes::ClassRecord record =
            classes::add_class({QStringLiteral("三年级二班"), QStringLiteral("第一实验小学"), true}, names,
                               QStringLiteral("/usr/bin/chengzhang"), QByteArray("<svg/>"));
        QVERIFY(QDir(record.scores_folder).removeRecursively());

        const classroom::DesktopIdentity identity = classroom::enter_class(record.id);
        QCOMPARE(identity.program, QByteArray("chengzhang-") + record.id.toLatin1());
        QCOMPARE(identity.desktop_file, classes::desktop_id(record.id));
        QCOMPARE(QDir::currentPath(), record.scores_folder);

        classroom::build_roster_and_table();
        // Six names over four pieces: two, two, one, one, each piece framed by blanks.
        QCOMPARE(classroom::to_qstring(classroom::mingdan),
                 QStringLiteral(" 学生1 学生2  学生3 学生4  学生5  学生6 "));
        QCOMPARE(classroom::cqmd.size(), std::size_t(6));
        classroom::build_main_window();
        QCOMPARE(classroom::label1->text(), QStringLiteral("第一实验小学 天天进步"));
    }

    void a_class_that_cannot_be_read_changes_nothing()
    {
        const QString before = QDir::currentPath();
        QVERIFY_THROWS_EXCEPTION(classes::ClassError, classroom::enter_class(QStringLiteral("class-00000000")));
        QVERIFY_THROWS_EXCEPTION(classes::ClassError, classroom::enter_class(QStringLiteral("../x")));
        QCOMPARE(QDir::currentPath(), before);
        QVERIFY(!classroom::own_class);
    }
};

QTEST_MAIN(ClassStartTest)
#include "class_start_test.moc"
