// The class window under the offscreen platform, in an account of the
// test's own: the preview and its faults, 创建, 更新名单, 删除班级 and 打开.
#include "class_place.h"
#include "class_record.h"
#include "class_store.h"
#include "classes_window.h"
#include "names_preview.h"
#include "new_class_dialog.h"
#include "teacher_home.h"
#include "update_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

#include <functional>
#include <memory>

using testing_support::read_all;
using testing_support::TeacherHome;
using testing_support::write_all;

namespace {

// Returns each item's text in list order, so a preview, fault list or update list compares against
// a plain QStringList.
QStringList items_of(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Types `text` into `field` key by key, as an input method hands Han text
// over (QTest's key clicks take Latin-1 only).
void type_into(QWidget* field, const QString& text)
{
    // Each character goes as a press and a release carrying it as the event's text; with
    // Qt::Key_unknown the field can only insert that text, not act on a key code.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// Gives the permission bits of `path`, with setuid, setgid and sticky but no file-type bits, or 0
// when stat fails; a missing folder therefore never equals mode_t(0700).
mode_t mode_of(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

class ClassesWindowTest : public QObject {
    Q_OBJECT

private:
    // Made anew in init and dropped in cleanup, so every test starts in an empty account with no
    // classes, menu entries or scores folders from an earlier one.
    std::unique_ptr<TeacherHome> home;

    // Writes `content` to a file under the test's home and returns its path in the form
    // take_names_file and update_names expect.
    QString names_file(const char* name, const char* content)
    {
        const std::string path = home->file(name);
        write_all(path, content);
        return QString::fromStdString(path);
    }

    // A class made in the window from three names.
    void make_class(classes::ClassesWindow& window, const QString& name)
    {
        // The names file is taken before the name is typed; the create button is enabled only once
        // both are there, so the click at the end makes the class.
        classes::NewClassDialog* dialog = window.new_class();
        dialog->take_names_file(names_file("class.txt", "张伟\n艾明\n曾强\n"));
        type_into(dialog->class_name(), name);
        dialog->create_button()->click();
    }

    // Presses the box's button of that text; false without one.
    static bool press(QMessageBox* box, const QString& text)
    {
        // Compares each button's text exactly; the confirmation that remove_chosen leaves as a
        // child of the window is answered this way rather than through exec.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text) {
                button->click();
                return true;
            }
        return false;
    }

    // Looks the window's push buttons up by their visible text and returns nullptr when none has
    // it.
    static QPushButton* button(classes::ClassesWindow& window, const QString& text)
    {
        for (QPushButton* found : window.findChildren<QPushButton*>())
            if (found->text() == text)
                return found;
        return nullptr;
    }

private slots:
    void init() { home = std::make_unique<TeacherHome>(); }
    void cleanup() { home.reset(); }

    // The file lists 张伟, 艾明, a blank line, 曾强: the blank is skipped, giving three names, shown in
    // an order other than the file's until keep_order is clicked.
    void preview_shows_the_names_in_the_programs_order()
    {
        classes::ClassesWindow window(QStringLiteral("/usr/bin/chengzhang"));
        classes::NewClassDialog* dialog = window.new_class();
        // With neither names nor a class name the dialog cannot create anything; it stays off
        // after the file too, and turns on only once a class name is typed.
        QVERIFY(!dialog->create_button()->isEnabled());
        dialog->take_names_file(names_file("名单.txt", "张伟\n艾明\n\n曾强\n"));
        QCOMPARE(items_of(dialog->preview()->names()),
                 (QStringList{QStringLiteral("1. 艾明"), QStringLiteral("2. 曾强"), QStringLiteral("3. 张伟")}));
        QVERIFY2(dialog->preview()->summary()->text().contains(QStringLiteral("共 3 个名字")),
                 qPrintable(dialog->preview()->summary()->text()));
        QVERIFY(dialog->preview()->faults()->isHidden());
        QVERIFY(!dialog->create_button()->isEnabled());
        type_into(dialog->class_name(), QStringLiteral("三年级二班"));
        QVERIFY(dialog->create_button()->isEnabled());
        dialog->keep_order()->click();
        QCOMPARE(items_of(dialog->preview()->names()),
                 (QStringList{QStringLiteral("1. 张伟"), QStringLiteral("2. 艾明"), QStringLiteral("3. 曾强")}));
        // Previewing writes nothing: no class is listed and the classes folder is not even made.
        QVERIFY(classes::list_classes().empty());
        QVERIFY(!QFileInfo::exists(classes::classes_folder()));
    }

    void preview_shows_every_fault_by_line_and_allows_no_class()
    {
        classes::ClassesWindow window(QStringLiteral("/usr/bin/chengzhang"));
        classes::NewClassDialog* dialog = window.new_class();
        type_into(dialog->class_name(), QStringLiteral("三年级二班"));
        dialog->take_names_file(names_file("名单.txt", "张伟\n张 伟\n艾明\n张伟\n"));
        const QStringList faults = items_of(dialog->preview()->faults());
        QCOMPARE(faults.size(), 2);
        QVERIFY2(faults[0].startsWith(QStringLiteral("第 2 行：")) && faults[0].contains(QStringLiteral("空白")),
                 qPrintable(faults[0]));
        QVERIFY2(faults[1].startsWith(QStringLiteral("第 4 行：")), qPrintable(faults[1]));
        QVERIFY(!dialog->preview()->faults()->isHidden());
        QVERIFY(dialog->preview()->summary()->text().contains(QStringLiteral("2 个问题")));
        QVERIFY(!dialog->create_button()->isEnabled());
    }

    // Spreadsheets that LibreOffice wrote: the sheet, column and rows taken,
    // the names; a sheet of faults lists them by row.
    void preview_of_spreadsheets()
    {
        classes::ClassesWindow window(QStringLiteral("/usr/bin/chengzhang"));
        classes::NewClassDialog* dialog = window.new_class();
        type_into(dialog->class_name(), QStringLiteral("三年级二班"));
        // NAMES_FIXTURES comes from the build; class.xlsx yields six names, and the summary names
        // the sheet they were taken from.
        dialog->take_names_file(QStringLiteral(NAMES_FIXTURES "/class.xlsx"));
        QCOMPARE(dialog->preview()->names()->count(), 6);
        QVERIFY2(dialog->preview()->summary()->text().contains(QStringLiteral("工作表“三年级二班”")),
                 qPrintable(dialog->preview()->summary()->text()));
        QVERIFY(dialog->create_button()->isEnabled());

        // A faulty sheet replaces the earlier preview: every fault is given by its row, and
        // creating is disabled again.
        dialog->take_names_file(QStringLiteral(NAMES_FIXTURES "/faults.xlsx"));
        const QStringList faults = items_of(dialog->preview()->faults());
        QVERIFY(!faults.isEmpty());
        for (const QString& fault : faults)
            QVERIFY2(fault.startsWith(QStringLiteral("第 ")) && fault.contains(QStringLiteral(" 行：")), qPrintable(fault));
        QVERIFY(!dialog->create_button()->isEnabled());

        // Taking the good workbook once more enables creating, so faults from the previous file do
        // not linger; the class made holds its six names.
        dialog->take_names_file(QStringLiteral(NAMES_FIXTURES "/class.xlsx"));
        dialog->create_button()->click();
        QCOMPARE(classes::list_classes().at(0).names, 6);
    }

    void class_name_rules_and_a_taken_name_are_said_before_creating_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::newRow("slash") << QStringLiteral("三/二") << QStringLiteral("“/”");
        QTest::newRow("dot") << QStringLiteral(".二班") << QStringLiteral("“.”");
        QTest::newRow("score file") << QStringLiteral("zsm1.pkl") << QStringLiteral("zsm1.pkl");
        QTest::newRow("taken") << QStringLiteral("三年级一班") << QStringLiteral("已经有一个叫“三年级一班”的班级");
    }

    // Checked while typing, before anything is created: one class 三年级一班 is made first so the
    // "taken" row has a name to collide with, and every row must still leave exactly that one
    // class.
    void class_name_rules_and_a_taken_name_are_said_before_creating()
    {
        QFETCH(QString, name);
        QFETCH(QString, words);
        classes::ClassesWindow window(QStringLiteral("/usr/bin/chengzhang"));
        make_class(window, QStringLiteral("三年级一班"));
        classes::NewClassDialog* dialog = window.new_class();
        dialog->take_names_file(names_file("名单.txt", "艾明\n"));
        type_into(dialog->class_name(), name);
        QVERIFY(!dialog->create_button()->isEnabled());
        QVERIFY(!dialog->problem()->isHidden());
        QVERIFY2(dialog->problem()->text().contains(words), qPrintable(dialog->problem()->text()));
        QCOMPARE(classes::list_classes().size(), std::size_t(1));
    }

    void create_writes_names_menu_entry_and_scores_folder()
    {
        // Pointing the documents folder at $HOME/文档 and making it places the scores folder at
        // 文档/成长记录/<class name>, which the record must carry.
        home->configure_user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
        QVERIFY(QDir().mkpath(home->qpath() + QStringLiteral("/文档")));
        classes::ClassesWindow window(QStringLiteral("/usr/bin/chengzhang"));
        classes::NewClassDialog* dialog = window.new_class();
        dialog->take_names_file(names_file("名单.txt", "张伟\n艾明\n曾强\n"));
        type_into(dialog->class_name(), QStringLiteral("三年级二班"));
        type_into(dialog->school(), QStringLiteral("第一实验小学"));
        dialog->create_button()->click();

        const auto listed = classes::list_classes();
        QCOMPARE(listed.size(), std::size_t(1));
        const classes::ClassRecord& record = listed[0].record;
        QCOMPARE(record.school, QStringLiteral("第一实验小学"));
        // The names are stored one per line with a trailing newline, in the same order the preview
        // showed by default.
        QCOMPARE(read_all(classes::names_path(record.id).toStdString()), std::string("艾明\n曾强\n张伟\n"));
        const std::string entry = read_all(classes::menu_entry_path(record.id).toStdString());
        QVERIFY(entry.find("Name=成长记录（三年级二班）\n") != std::string::npos);
        // The menu entry runs the program path the window was given, with --class and the record's
        // id.
        QVERIFY(entry.find("Exec=/usr/bin/chengzhang --class " + record.id.toStdString() + "\n") != std::string::npos);
        const QString scores = home->qpath() + QStringLiteral("/文档/成长记录/三年级二班");
        QCOMPARE(record.scores_folder, scores);
        // The scores folder is made readable by its owner alone.
        QCOMPARE(mode_of(scores), mode_t(0700));

        // One row per class: its name, its number of names and its scores folder.
        QCOMPARE(window.list()->topLevelItemCount(), 1);
        const QTreeWidgetItem* row = window.list()->topLevelItem(0);
        QCOMPARE(row->text(0), QStringLiteral("三年级二班"));
        QCOMPARE(row->text(1), QStringLiteral("3"));
        QCOMPARE(row->text(2), scores);
        QVERIFY(window.message()->text().contains(QStringLiteral("成长记录（三年级二班）")));
    }

    void update_shows_who_comes_and_who_leaves_and_keeps_the_scores()
    {
        classes::ClassesWindow window(QStringLiteral("/usr/bin/chengzhang"));
        make_class(window, QStringLiteral("三年级二班"));
        const classes::ClassRecord record = classes::list_classes().at(0).record;
        const std::string scores = record.scores_folder.toStdString() + "/zsm1.pkl";
        write_all(scores, "the lesson's scores");

        classes::UpdateDialog* dialog = window.update_names(names_file("新名单.txt", "张伟\n艾明\n董一鸣\n"));
        QVERIFY(dialog);
        QCOMPARE(items_of(dialog->added()), QStringList{QStringLiteral("董一鸣")});
        QCOMPARE(items_of(dialog->leaving()), QStringList{QStringLiteral("曾强")});
        QVERIFY2(dialog->summary()->text().contains(QStringLiteral("新来 1 人，离开 1 人")), qPrintable(dialog->summary()->text()));
        // Until the update button is clicked the stored roster is untouched: still three names, 曾强
        // among them.
        QCOMPARE(classes::read_names(record.id).size(), 3);
        QVERIFY(classes::read_names(record.id).contains(QStringLiteral("曾强")));
        QVERIFY(dialog->update_button()->isEnabled());
        dialog->update_button()->click();

        QCOMPARE(classes::read_names(record.id),
                 (QStringList{QStringLiteral("艾明"), QStringLiteral("董一鸣"), QStringLiteral("张伟")}));
        // Updating the names rewrites only the roster; the lesson's score file keeps its bytes.
        QCOMPARE(read_all(scores), std::string("the lesson's scores"));
        QVERIFY(window.message()->text().contains(QStringLiteral("成绩没有改变")));
    }

    void update_with_faults_or_without_change_changes_nothing()
    {
        classes::ClassesWindow window(QStringLiteral("/usr/bin/chengzhang"));
        make_class(window, QStringLiteral("三年级二班"));
        const QString id = classes::list_classes().at(0).record.id;
        classes::UpdateDialog* faulty = window.update_names(names_file("坏.txt", "张伟\n张伟\n"));
        QVERIFY(!faulty->update_button()->isEnabled());
        QVERIFY(items_of(faulty->faults()).at(0).startsWith(QStringLiteral("第 2 行：")));
        faulty->reject();
        // The same three names in another order count as no change, so there is nothing to update.
        classes::UpdateDialog* same = window.update_names(names_file("同.txt", "曾强\n张伟\n艾明\n"));
        QVERIFY(!same->update_button()->isEnabled());
        QVERIFY(same->summary()->text().contains(QStringLiteral("不用更新")));
        QCOMPARE(classes::read_names(id).size(), 3);
    }

    void remove_asks_first_and_keeps_the_scores_folder()
    {
        classes::ClassesWindow window(QStringLiteral("/usr/bin/chengzhang"));
        make_class(window, QStringLiteral("三年级二班"));
        const classes::ClassRecord record = classes::list_classes().at(0).record;
        write_all(record.scores_folder.toStdString() + "/zsm1.pkl", "the lesson's scores");

        // Removing only asks first: the box names the scores folder, and the class stays listed
        // until 删除 is pressed.
        window.remove_chosen();
        auto* box = window.findChild<QMessageBox*>();
        QVERIFY(box);
        QVERIFY(box->text().contains(record.scores_folder));
        QVERIFY(classes::list_classes().size() == 1);
        QVERIFY(press(box, QStringLiteral("删除")));

        // The record, menu entry and class folder go, while the scores folder and its file stay
        // and the message says where they are.
        QVERIFY(classes::list_classes().empty());
        QVERIFY(!QFileInfo::exists(classes::menu_entry_path(record.id)));
        QVERIFY(!QFileInfo::exists(classes::class_folder(record.id)));
        QCOMPARE(read_all(record.scores_folder.toStdString() + "/zsm1.pkl"), std::string("the lesson's scores"));
        QCOMPARE(window.list()->topLevelItemCount(), 0);
        QVERIFY2(window.message()->text().contains(record.scores_folder), qPrintable(window.message()->text()));
    }

    // Settings that cannot be read: the class shows by its id with the
    // fault, can only be removed, and its scores stay.
    void damaged_settings_show_the_fault_and_allow_only_removal()
    {
        classes::ClassesWindow window(QStringLiteral("/usr/bin/chengzhang"));
        make_class(window, QStringLiteral("三年级二班"));
        const classes::ClassRecord record = classes::list_classes().at(0).record;
        const std::string scores = record.scores_folder.toStdString() + "/zsm1.pkl";
        write_all(scores, "the lesson's scores");
        // "[1]" makes the settings file unreadable; refresh rereads the classes so the list shows
        // the damage.
        write_all(classes::record_path(record.id).toStdString(), "[1]");
        window.refresh();

        QCOMPARE(window.list()->topLevelItemCount(), 1);
        QTreeWidgetItem* item = window.list()->topLevelItem(0);
        // With no readable name the row shows the id, the fault in the second column and the
        // settings path in its tooltip; it is selected, and only removal is enabled.
        QCOMPARE(item->text(0), record.id);
        QCOMPARE(item->text(1), QStringLiteral("设置已损坏"));
        QCOMPARE(item->toolTip(0), classes::record_path(record.id) + QStringLiteral(": 设置文件已损坏"));
        QVERIFY(item->isSelected());
        QVERIFY(!button(window, QStringLiteral("更新名单…"))->isEnabled());
        QVERIFY(!button(window, QStringLiteral("打开"))->isEnabled());
        QVERIFY(button(window, QStringLiteral("删除班级"))->isEnabled());

        window.remove_chosen();
        auto* box = window.findChild<QMessageBox*>();
        QVERIFY(box);
        QVERIFY2(box->text().contains(QStringLiteral("设置已损坏")), qPrintable(box->text()));
        QVERIFY(press(box, QStringLiteral("删除")));
        QVERIFY(classes::list_classes().empty());
        QVERIFY(!QFileInfo::exists(classes::menu_entry_path(record.id)));
        // Removal of a damaged class also deletes its icon, though its settings could not be read.
        QVERIFY(!QFileInfo::exists(classes::icon_path(record.id)));
        QVERIFY(!QFileInfo::exists(classes::class_folder(record.id)));
        QCOMPARE(read_all(scores), std::string("the lesson's scores"));
        QVERIFY2(window.message()->text().contains(QStringLiteral("成绩没有删除")), qPrintable(window.message()->text()));
    }

    // A class removed by a command while the window shows it: each button
    // says so and shows the list as it is; nothing is written or started.
    void a_class_removed_meanwhile_is_said_to_be_gone()
    {
        const std::string said = home->file("started-with");
        const std::string program = home->file("program");
        // The program the window is given writes its arguments to `said`, so the file's existence
        // shows whether any button started it.
        write_all(program, "#!/bin/sh\necho \"$@\" >'" + said + "'\n");
        ::chmod(program.c_str(), 0755);
        classes::ClassesWindow window(QString::fromStdString(program));
        make_class(window, QStringLiteral("三年级二班"));
        const std::string names = home->file("names.txt");
        write_all(names, "张三\n");
        // update_names returns no dialog for a class that is gone; the other two buttons are
        // checked by the message and the list alone.
        const std::function<void()> presses[] = {
            [&] { QVERIFY(!window.update_names(QString::fromStdString(names))); },
            [&] { window.open_chosen(); },
            [&] { window.remove_chosen(); },
        };
        // Each round the window first lists the class, then the class is removed behind its back,
        // then the button is pressed: the window must say it is gone, show the empty list and open
        // no box; the class is made again for the next round.
        for (const auto& press_button : presses) {
            window.refresh();
            QCOMPARE(window.list()->topLevelItemCount(), 1);
            classes::remove_class(classes::list_classes().at(0).record);
            press_button();
            QVERIFY2(window.message()->text().contains(QStringLiteral("已经不在了")), qPrintable(window.message()->text()));
            QCOMPARE(window.list()->topLevelItemCount(), 0);
            QVERIFY(!window.findChild<QMessageBox*>());
            make_class(window, QStringLiteral("三年级二班"));
        }
        // Waiting 200 ms gives any process that was started time to write `said` before its
        // absence is checked.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(said)));
    }

    void open_starts_the_class_program()
    {
        const std::string said = home->file("started-with");
        const std::string program = home->file("program");
        // The arguments go to a .part file that is then renamed, so `said` appears complete and is
        // never read half written.
        write_all(program, "#!/bin/sh\necho \"$@\" >'" + said + ".part' && mv '" + said + ".part' '" + said + "'\n");
        ::chmod(program.c_str(), 0755);
        classes::ClassesWindow window(QString::fromStdString(program));
        make_class(window, QStringLiteral("三年级二班"));
        window.open_chosen();
        // The program is started without waiting for it; this polls for the file for up to ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QString::fromStdString(said)), 10000);
        QCOMPARE(read_all(said), "--class " + classes::list_classes().at(0).record.id.toStdString() + "\n");
    }
};

// QTEST_MAIN makes the application object the widgets need and runs each private slot, with init
// before and cleanup after each test.
QTEST_MAIN(ClassesWindowTest)
#include "classes_window_test.moc"
