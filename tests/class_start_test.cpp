// The program prepared for a class of the class window, in the test's own
// process under the offscreen platform: the roster in the pieces' form, the
// banner's school, the working folder, the window's desktop names.
#include "class_error.h"
#include "class_place.h"
#include "class_record.h"
#include "class_start.h"
#include "class_store.h"
#include "failure_words.h"
#include "name_text.h"
#include "program.h"
#include "teacher_home.h"
#include "working_folder.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

#include <cerrno>
#include <memory>

using testing_support::TeacherHome;

namespace {

classes::ClassRecord add(const QString& name, const QString& school = {})
{
    return classes::add_class({name, school, false}, {QStringLiteral("张三")}, QStringLiteral("/usr/bin/chengzhang"),
                              QByteArray("<svg/>"));
}

// The class's settings edited by hand, or written by an older program.
void edit_settings(const QString& id, const QByteArray& from, const QByteArray& to)
{
    QFile settings(classes::record_path(id));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray edited = settings.readAll().replace(from, to);
    settings.close();
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(settings.write(edited), edited.size());
}

} // namespace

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

        const classroom::DesktopIdentity identity = classroom::enter_class(record.id);
        QCOMPARE(identity.program, QByteArray("chengzhang-") + record.id.toLatin1());
        QCOMPARE(identity.desktop_file, classes::desktop_id(record.id));
        QCOMPARE(QDir::currentPath(), record.scores_folder);

        classroom::build_roster_and_table();
        // Six names over four pieces: two, two, one, one, each piece framed by blanks.
        QCOMPARE(classroom::to_qstring(classroom::mingdan),
                 QStringLiteral(" 学生1 学生2  学生3 学生4  学生5  学生6 "));
        QCOMPARE(classroom::cqmd.size(), std::size_t(6));
    }

    // The banner carries the school the teacher gave, else the class's own
    // name; the built-in program keeps its own banner.
    void the_banner_carries_the_school_or_the_class_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("banner");
        QTest::newRow("a school") << QStringLiteral("三年级二班") << QStringLiteral("第一实验小学")
                                  << QStringLiteral("第一实验小学 天天进步");
        QTest::newRow("no school") << QStringLiteral("三年级二班") << QString() << QStringLiteral("三年级二班 天天进步");
        QTest::newRow("a long class, no school")
            << QStringLiteral("第一实验小学附属中学分校东区南楼北门三四年级二班") << QString()
            << QStringLiteral("第一实验小学附属中学分校东区南楼北门三四年级二班 天天进步");
        QTest::newRow("the built-in program") << QString() << QString() << QStringLiteral("Vorlanth 天天进步");
    }
    void the_banner_carries_the_school_or_the_class()
    {
        QFETCH(QString, name);
        QFETCH(QString, school);
        QFETCH(QString, banner);
        if (!name.isEmpty()) {
            const classes::ClassRecord record = add(name, school);
            QCOMPARE(classes::read_record(record.id).school, school);
            classroom::enter_class(record.id);
        }
        classroom::build_roster_and_table();
        classroom::build_main_window();
        QCOMPARE(classroom::label1->text(), banner);
        const int grid_width = classroom::window->findChild<QWidget*>(QStringLiteral("grid"))->sizeHint().width();
        QCOMPARE(classroom::window->width(), std::max(grid_width, 1024));
    }

    // Its scores folder, made with the class, moved away or renamed, with or
    // without the folders above it: never made again, the start-up says which
    // folder and what to do.
    void a_missing_scores_folder_is_never_made_data()
    {
        QTest::addColumn<int>("up");      // how many folders above the scores folder are renamed
        QTest::addColumn<bool>("a_file"); // a file stands at the scores folder's place
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("words");
        QTest::newRow("renamed") << 0 << false << ENOENT << QStringLiteral("改回原来的名字");
        QTest::newRow("its records folder renamed") << 1 << false << ENOENT << QStringLiteral("新建一个空的文件夹");
        QTest::newRow("the documents folder gone") << 2 << false << ENOENT << QStringLiteral("U 盘");
        QTest::newRow("a file in its place") << 0 << true << ENOTDIR << QStringLiteral("无法进入成绩文件夹");
    }
    void a_missing_scores_folder_is_never_made()
    {
        QFETCH(int, up);
        QFETCH(bool, a_file);
        QFETCH(int, error);
        QFETCH(QString, words);
        home->configure_user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
        QVERIFY(QDir().mkpath(home->qpath() + QStringLiteral("/文档")));
        const classes::ClassRecord record = add(QStringLiteral("四班"));
        QString moved = record.scores_folder;
        for (int i = 0; i < up; ++i)
            moved = QFileInfo(moved).path();
        QVERIFY(QDir().rename(moved, moved + QStringLiteral("-旧")));
        if (a_file) {
            QFile file(record.scores_folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder that outlives the test's home.
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
        const QString before = QDir::currentPath();
        try {
            classroom::enter_class(record.id);
            QFAIL("started without its scores folder");
        } catch (const classroom::UnusableFolder& e) {
            QCOMPARE(e.folder(), record.scores_folder);
            QCOMPARE(e.error_number(), error);
            const QString said = classroom::start_up_failure_words(e);
            QVERIFY2(said.contains(record.scores_folder) && said.contains(words), qPrintable(said));
        }
        QCOMPARE(QFileInfo(record.scores_folder).isDir(), false);
        QCOMPARE(QFileInfo::exists(moved), a_file);
        QCOMPARE(QDir::currentPath(), before);
    }

    // A scores folder edited into a relative one would be made wherever the
    // program starts: the settings are damaged.
    void a_relative_scores_folder_is_damaged_settings()
    {
        const classes::ClassRecord record = add(QStringLiteral("六班"));
        edit_settings(record.id, record.scores_folder.toUtf8(), QByteArrayLiteral("相对/六班"));
        QVERIFY(QDir::setCurrent(home->qpath()));
        const QString before = QDir::currentPath();
        try {
            classroom::enter_class(record.id);
            QFAIL("started with a relative scores folder");
        } catch (const classes::ClassError& e) {
            QCOMPARE(e.kind(), classes::ClassError::Kind::damaged);
            QVERIFY(e.cause().contains(QStringLiteral("相对/六班")));
        }
        QVERIFY(!QFileInfo::exists(before + QStringLiteral("/相对")));
        QCOMPARE(QDir::currentPath(), before);
    }

    // A class made when longer school names were taken: its window starts as
    // wide as its grid, as far as the screen (here 1920 pixels) allows.
    void a_long_school_widens_the_starting_window()
    {
        const QString school = QStringLiteral("第一实验小学附属中学分校东区南楼北门三四");
        const classes::ClassRecord record = add(QStringLiteral("七班"), QStringLiteral("第一实验小学"));
        edit_settings(record.id, QByteArrayLiteral("第一实验小学"), school.toUtf8());
        classroom::enter_class(record.id);
        classroom::build_roster_and_table();
        classroom::build_main_window();
        QCOMPARE(classroom::label1->text(), school + QStringLiteral(" 天天进步"));
        const int grid_width = classroom::window->findChild<QWidget*>(QStringLiteral("grid"))->sizeHint().width();
        QVERIFY(grid_width > 1024);
        QCOMPARE(classroom::window->size(), QSize(grid_width, 600));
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
