// chengzhang-classes' commands and the main program's --class start-up as
// processes, without a display and without a locale, in an account of the
// test's own.
#include "class_place.h"
#include "class_record.h"
#include "class_store.h"
#include "folder_lock.h"
#include "listing.h"
#include "teacher_home.h"
#include "user_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

using testing_support::read_all;
using testing_support::TeacherHome;
using testing_support::write_all;

namespace {

// What a finished process left: status is its exit code after a normal exit and -1 otherwise.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
    // Filled only by start_program, from /proc/PID/maps read before the program is killed.
    std::string maps;   // the libraries in the process, while it ran
};

// The environment of a script over ssh: no display, no locale.
QProcessEnvironment plain_environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, so a child cannot take a platform from the test's own setting;
    // start_program puts offscreen back explicitly.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_ALL", "LANGUAGE"})
        environment.remove(QLatin1String(name));
    return environment;
}

// Runs `program` in the home folder and waits up to 20 seconds; output and error are read only
// after that wait, and maps stays empty.
Ran run(const char* program, const QStringList& arguments, const QProcessEnvironment& environment = plain_environment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QDir::homePath());
    process.start(QString::fromUtf8(program), arguments);
    process.waitForFinished(20000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString(), {}};
}

// The classes tool with the plain environment, as a teacher's script would run it.
Ran classes_command(const QStringList& arguments)
{
    return run(CHENGZHANG_CLASSES_PROGRAM, arguments);
}

// The last non-empty line. For "a\nb\n\n", trimming gives "a\nb", rfind finds the newline at 1,
// and substr(2) is "b"; with no newline rfind gives npos, npos + 1 is 0, and the whole text is
// returned.
std::string last_line(const std::string& text)
{
    const std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.rfind('\n') + 1);
}

// Each test gets a fresh TeacherHome. Scores folder paths are checked against home.qpath(), so
// both the test and its child processes must see it as the home.
class ClassCommands : public testing::Test {
protected:
    TeacherHome home;

    // Writes `content` to `name` in the home and returns that path for the command line.
    QString names_file(const char* name, const char* content)
    {
        write_all(home.file(name), content);
        return QString::fromStdString(home.file(name));
    }

    // The class 三年级二班 of three names, made by --add.
    classes::ClassRecord added()
    {
        // ASSERT cannot stop a function that returns a value, so a failed add is only reported
        // here and the lookup still runs.
        const Ran ran = classes_command({QStringLiteral("--add"), names_file("名单.txt", "张伟\n艾明\n曾强\n"),
                                         QStringLiteral("--class"), QStringLiteral("三年级二班")});
        EXPECT_EQ(ran.status, 0) << ran.err;
        return classes::list_classes().at(0).record;
    }
};

} // namespace

TEST_F(ClassCommands, AddPrintsTheMenuEntryLastAndListShowsTheClass)
{
    const QString file = names_file("名单.txt", "张伟\n艾明\n曾强\n");
    // --keep-order keeps the names in the file's order. The update test, which has no
    // --keep-order, finds its names stored as 艾明, 董一鸣, 张伟 instead.
    const Ran ran = classes_command({QStringLiteral("--add"), file, QStringLiteral("--class"), QStringLiteral("三年级二班"),
                                     QStringLiteral("--school"), QStringLiteral("第一实验小学"), QStringLiteral("--keep-order")});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const classes::ClassRecord record = classes::list_classes().at(0).record;
    // The menu entry's path is the last line the add prints, so a script can take it with tail -n
    // 1.
    EXPECT_EQ(last_line(ran.out), classes::menu_entry_path(record.id).toStdString());
    EXPECT_TRUE(record.keep_order);
    EXPECT_EQ(record.school, QStringLiteral("第一实验小学"));
    EXPECT_EQ(read_all(classes::names_path(record.id).toStdString()), "张伟\n艾明\n曾强\n");
    // With no folder given, the scores go to 成长记录/<class name> under the home.
    EXPECT_EQ(record.scores_folder, home.qpath() + QStringLiteral("/成长记录/三年级二班"));

    const Ran list = classes_command({QStringLiteral("--list")});
    EXPECT_EQ(list.status, 0) << list.err;
    // One line per class: name, number of names, scores folder and menu entry path, separated by
    // tabs.
    EXPECT_EQ(list.out, "三年级二班\t3\t" + record.scores_folder.toStdString() + "\t" + last_line(ran.out) + "\n");
}

namespace {

// Whether process `pid` holds `folder` open as the folder lock opens it: a
// blocking descriptor (a listing's opendir asks for O_NONBLOCK), so that an
// add seen with one waits for the classes' lock.
bool waits_on_folder(qint64 pid, const QString& folder)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    // Each entry in /proc/PID/fd links to what that descriptor holds; the caller passes a
    // canonical path so the comparison with the resolved link target can match.
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds + u'/' + fd) != folder)
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        // A descriptor closed between the listing and this open is skipped.
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("flags:") && (line.mid(6).trimmed().toUInt(nullptr, 8) & O_NONBLOCK) == 0)
                return true;
    }
    return false;
}

} // namespace

// Scripts adding the same class at once, both past the first look at the
// names while the test holds the classes: neither may make anything before
// the classes are free; then one makes it, the other is refused as for a
// taken name.
TEST_F(ClassCommands, AddsAtOnceMakeOneClassOfAName)
{
    const QString file = names_file("名单.txt", "张伟\n艾明\n");
    // The folder must exist before the lock can be taken on it, and before canonicalFilePath,
    // which returns an empty string for a missing path, can resolve it.
    classes::make_folders(classes::classes_folder());
    // Resolved, because /proc link targets are resolved paths and a link in the home path would
    // otherwise hide a match.
    const QString classes_folder = QFileInfo(classes::classes_folder()).canonicalFilePath();
    std::vector<std::unique_ptr<QProcess>> adds;
    {
        // The lock is held for this block only; both adds are started while it is held.
        const scores::FolderLock held(QFile::encodeName(classes::classes_folder()).toStdString());
        for (int i = 0; i < 2; ++i) {
            adds.push_back(std::make_unique<QProcess>());
            adds.back()->setProcessEnvironment(plain_environment());
            adds.back()->start(QStringLiteral(CHENGZHANG_CLASSES_PROGRAM),
                               {QStringLiteral("--add"), file, QStringLiteral("--class"), QStringLiteral("同名班")});
            ASSERT_TRUE(adds.back()->waitForStarted(20000));
        }
        for (const auto& add : adds) {
            // Polls each add until it is seen holding the folder with a blocking descriptor or
            // exits; waitForFinished(1) serves as a one-millisecond pause.
            while (add->state() == QProcess::Running && !waits_on_folder(add->processId(), classes_folder))
                add->waitForFinished(1);
            // An add that ended while the test held the lock did its work without the lock.
            ASSERT_EQ(add->state(), QProcess::Running) << "made a class while the classes were held: "
                                                       << add->readAllStandardError().toStdString();
        }
        EXPECT_TRUE(classes::list_classes().empty());
    }
    // Once the lock is released, the adds may finish in either order, so the test counts how many
    // succeeded.
    int made = 0;
    for (const auto& add : adds) {
        ASSERT_TRUE(add->waitForFinished(20000));
        const std::string err = add->readAllStandardError().toStdString();
        if (add->exitCode() == 0) {
            ++made;
        } else {
            EXPECT_EQ(add->exitCode(), 2) << err;
            EXPECT_NE(err.find("已经有一个叫“同名班”的班级"), std::string::npos) << err;
        }
    }
    EXPECT_EQ(made, 1);
    ASSERT_EQ(classes::list_classes().size(), 1u);
    // A single .desktop file in the menu entry's folder shows that the refused add left no entry
    // behind.
    EXPECT_EQ(QDir(QFileInfo(classes::menu_entry_path(classes::list_classes().at(0).record.id)).path())
                  .entryList({QStringLiteral("*.desktop")}, QDir::Files)
                  .size(),
              1);
}

// One refused --add. The command must exit 2, print `words` to standard error, and make no class,
// no records folder and no menu folder.
struct RefusedAdd {
    const char* what;
    const char* names;            // the names file's content; none when null
    QStringList arguments;        // after --add FILE
    std::string words;            // in standard error; FILE stands for the file as given
};

TEST_F(ClassCommands, AddRefusesWithWordsAndStatusTwoAndMakesNothing)
{
    const std::vector<RefusedAdd> cases = {
        {"faults of the names", "张伟\n张 伟\n艾明\n张伟\n", {QStringLiteral("--class"), QStringLiteral("三年级二班")}, "FILE:2: "},
        {"the second fault too", "张伟\n张 伟\n艾明\n张伟\n", {QStringLiteral("--class"), QStringLiteral("三年级二班")}, "FILE:4: "},
        {"no names file", nullptr, {QStringLiteral("--class"), QStringLiteral("三年级二班")}, "FILE"},
        {"no names", "\n# 只有注释\n", {QStringLiteral("--class"), QStringLiteral("三年级二班")}, "FILE"},
        {"a slash in the class", "艾明\n", {QStringLiteral("--class"), QStringLiteral("三/二")}, "“/”"},
        {"an empty class", "艾明\n", {QStringLiteral("--class"), QStringLiteral(" ")}, "班级名称是空的"},
        {"a school too long", "艾明\n",
         {QStringLiteral("--class"), QStringLiteral("三年级二班"), QStringLiteral("--school"), QString(15, u'校')}, "最多 14 个字"},
        {"no class", "艾明\n", {}, "用法"},
        {"an unknown option", "艾明\n", {QStringLiteral("--class"), QStringLiteral("三年级二班"), QStringLiteral("--id")}, "用法"},
    };
    for (const RefusedAdd& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first so that the case with no names finds no file left over from
        // the case before it.
        const std::string file = home.file("名单.txt");
        ::unlink(file.c_str());
        if (c.names)
            write_all(file, c.names);
        const Ran ran = classes_command(QStringList{QStringLiteral("--add"), QString::fromStdString(file)} + c.arguments);
        EXPECT_EQ(ran.status, 2);
        std::string words = c.words;
        // The placeholder becomes the path as it was given, because messages name the file that
        // way.
        if (words.starts_with("FILE"))
            words.replace(0, 4, file);
        EXPECT_NE(ran.err.find(words), std::string::npos) << ran.err;
        EXPECT_TRUE(classes::list_classes().empty());
        // Even the folders an add would make must not be there after a refusal.
        EXPECT_FALSE(QFileInfo::exists(home.qpath() + QStringLiteral("/成长记录")));
        EXPECT_FALSE(QFileInfo::exists(home.qpath() + QStringLiteral("/.local/share/applications")));
    }
}

TEST_F(ClassCommands, AddRefusesATakenName)
{
    added();
    // Different names, same class name: the refusal comes from the class name alone.
    const Ran again = classes_command({QStringLiteral("--add"), names_file("另.txt", "董一鸣\n"), QStringLiteral("--class"),
                                       QStringLiteral("三年级二班")});
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("已经有一个叫“三年级二班”的班级"), std::string::npos) << again.err;
    EXPECT_EQ(classes::list_classes().size(), 1u);
}

TEST_F(ClassCommands, AddThatCannotWriteEndsWithStatusOne)
{
    ::mkdir(home.file(".local").c_str(), 0700);
    ::mkdir(home.file(".local/share").c_str(), 0700);
    // A plain file where the menu folder belongs makes the write fail. Failures to write exit 1
    // and name the path; refusals exit 2.
    write_all(home.file(".local/share/applications"), "a file where the folder belongs");
    const Ran ran = classes_command({QStringLiteral("--add"), names_file("名单.txt", "艾明\n"), QStringLiteral("--class"),
                                     QStringLiteral("三年级二班")});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find(home.file(".local/share/applications")), std::string::npos) << ran.err;
    EXPECT_TRUE(classes::list_classes().empty());
}

TEST_F(ClassCommands, UpdateSaysWhoComesAndWhoLeavesAndKeepsTheScores)
{
    const classes::ClassRecord record = added();
    write_all(record.scores_folder.toStdString() + "/zsm1.pkl", "the lesson's scores");
    // 董一鸣 comes and 曾强 leaves. The stored names are rewritten in sorted order, and the scores file
    // is left as it was.
    const Ran ran = classes_command({QStringLiteral("--update"), QStringLiteral("三年级二班"),
                                     names_file("新.txt", "张伟\n艾明\n董一鸣\n")});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("新来的（1）：董一鸣\n"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("离开的（1）：曾强\n"), std::string::npos) << ran.out;
    EXPECT_EQ(read_all(classes::names_path(record.id).toStdString()), "艾明\n董一鸣\n张伟\n");
    EXPECT_EQ(read_all(record.scores_folder.toStdString() + "/zsm1.pkl"), "the lesson's scores");
}

TEST_F(ClassCommands, UpdateAndRemoveRefuseAnUnknownClassOrFaultyNames)
{
    const classes::ClassRecord record = added();
    const std::string before = read_all(classes::names_path(record.id).toStdString());
    const QString faulty = names_file("坏.txt", "艾明\n艾明\n");
    const std::vector<std::pair<QStringList, std::string>> cases = {
        {{QStringLiteral("--update"), QStringLiteral("四年级一班"), faulty}, "没有叫“四年级一班”的班级"},
        {{QStringLiteral("--update"), QStringLiteral("三年级二班"), faulty}, faulty.toStdString() + ":2: "},
        {{QStringLiteral("--remove"), QStringLiteral("四年级一班")}, "没有叫“四年级一班”的班级"},
        {{QStringLiteral("--update"), QStringLiteral("三年级二班")}, "用法"},
        {{QStringLiteral("--list"), QStringLiteral("三年级二班")}, "用法"},
    };
    for (const auto& [arguments, words] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Ran ran = classes_command(arguments);
        EXPECT_EQ(ran.status, 2);
        EXPECT_NE(ran.err.find(words), std::string::npos) << ran.err;
        // Every refusal must leave the stored names exactly as they were.
        EXPECT_EQ(read_all(classes::names_path(record.id).toStdString()), before);
    }
}

TEST_F(ClassCommands, RemoveKeepsTheScoresFolderAndSaysWhere)
{
    const classes::ClassRecord record = added();
    write_all(record.scores_folder.toStdString() + "/zsm1.pkl", "the lesson's scores");
    // Removing a class takes away its menu entry and class folder, but keeps its scores folder and
    // prints where it is.
    const Ran ran = classes_command({QStringLiteral("--remove"), QStringLiteral("三年级二班")});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find(record.scores_folder.toStdString()), std::string::npos) << ran.out;
    EXPECT_FALSE(QFileInfo::exists(classes::menu_entry_path(record.id)));
    EXPECT_FALSE(QFileInfo::exists(classes::class_folder(record.id)));
    EXPECT_EQ(read_all(record.scores_folder.toStdString() + "/zsm1.pkl"), "the lesson's scores");
    EXPECT_EQ(classes_command({QStringLiteral("--list")}).out, "");
}

// A class whose settings were edited into faults is listed by its id with
// the fault, can be removed by its id, and keeps its scores.
TEST_F(ClassCommands, AClassOfDamagedSettingsIsListedAndRemovedByItsId)
{
    const classes::ClassRecord record = added();
    const std::string scores = record.scores_folder.toStdString() + "/zsm1.pkl";
    write_all(scores, "the lesson's scores");
    // A settings file holding only "{" breaks after its first byte, so the message gives byte 2.
    write_all(classes::record_path(record.id).toStdString(), "{");
    const Ran list = classes_command({QStringLiteral("--list")});
    EXPECT_EQ(list.status, 0);
    // The id stands where the name would be, the fault in the count column, and the scores folder
    // column is empty because it cannot be read.
    EXPECT_EQ(list.out, QStringList({record.id, QStringLiteral("设置已损坏"), QString(),
                                     classes::menu_entry_path(record.id)}).join(u'\t').toStdString() + "\n");
    // The message's path is removed so the comparison does not depend on where the home is.
    const QString fault = QString::fromStdString(list.err).remove(classes::record_path(record.id));
    EXPECT_EQ(fault.toStdString(), ": 设置文件已损坏（第 2 个字节起读不下去）\n");

    // The class name is stored in the broken settings, so it cannot be found by name; only its id
    // removes it.
    EXPECT_EQ(classes_command({QStringLiteral("--remove"), QStringLiteral("三年级二班")}).status, 2);
    EXPECT_TRUE(QFileInfo::exists(classes::menu_entry_path(record.id)));
    const Ran removed = classes_command({QStringLiteral("--remove"), record.id});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_NE(removed.out.find("成绩没有删除"), std::string::npos) << removed.out;
    EXPECT_FALSE(QFileInfo::exists(classes::menu_entry_path(record.id)));
    EXPECT_FALSE(QFileInfo::exists(classes::icon_path(record.id)));
    EXPECT_FALSE(QFileInfo::exists(classes::class_folder(record.id)));
    EXPECT_EQ(read_all(scores), "the lesson's scores");
    EXPECT_EQ(classes_command({QStringLiteral("--list")}).out, "");
}

// The main program with `arguments`, under the offscreen platform: the
// listing line once it is out, then stopped.
Ran start_program(const QStringList& arguments)
{
    QProcessEnvironment environment = plain_environment();
    // Offscreen lets the window program start with no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QDir::homePath());
    program.start(QStringLiteral(CHENGZHANG_PROGRAM), arguments);
    QByteArray out;
    // Reads until the first full line, or until 20 seconds pass with no output.
    while (!out.contains('\n') && program.waitForReadyRead(20000))
        out += program.readAllStandardOutput();
    const bool running = program.state() == QProcess::Running;
    // The maps file must be read before the kill, while the process still exists.
    const std::string maps = running ? read_all("/proc/" + std::to_string(program.processId()) + "/maps") : "";
    program.kill();
    program.waitForFinished(20000);
    // -1 means the program was still running when its line came out; otherwise its own exit code
    // is kept.
    return {running ? -1 : program.exitCode(), out.toStdString(), program.readAllStandardError().toStdString(), maps};
}

Ran start_for_class(const QString& id)
{
    return start_program({QStringLiteral("--class"), id});
}

// {'abc': 5} as the score file holds it.
const char* const abc_5 = "80 04 95 0C 00 00 00 00 00 00 00 7D 94 8C 03 61 62 63 94 4B 05 73 2E";

TEST_F(ClassCommands, TheProgramRunsForTheClassInItsScoresFolder)
{
    const classes::ClassRecord record = added();
    // A fresh class prints each name with 0 in sorted order, which shows the class's names were
    // read.
    const Ran fresh = start_for_class(record.id);
    EXPECT_EQ(fresh.status, -1) << fresh.err;
    EXPECT_EQ(fresh.out, "{'艾明': 0, '曾强': 0, '张伟': 0}\n");
    // The text part of the names reader only: no spreadsheet library.
    EXPECT_NE(fresh.maps.find("libQt6Core"), std::string::npos);
    EXPECT_EQ(fresh.maps.find("libzip"), std::string::npos);
    EXPECT_EQ(fresh.maps.find("freexl"), std::string::npos);
    // The scores folder must have been made with mode 0700, readable by the teacher alone.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(record.scores_folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    // {'abc': 5} in the class's folder: the program reads it there.
    write_all(record.scores_folder.toStdString() + "/zsm1.pkl", testing_support::bytes(abc_5));
    EXPECT_EQ(start_for_class(record.id).out, "{'abc': 5}\n");
    // The launcher's scores folder, given by --folder, is read the same way.
    write_all(home.file("zsm1.pkl"), "not a score file");
    EXPECT_EQ(start_program({QStringLiteral("--folder"), record.scores_folder}).out, "{'abc': 5}\n");
}

struct MissingFolder {
    const char* what;
    bool for_class;                                     // --class, else --folder with the scores folder
    std::function<void(const QString& folder)> move;    // what the teacher did to the scores folder
};

// Every file and folder under `folder`.
QStringList everything_under(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

// A scores folder made once and then moved, renamed or removed, or the
// documents folder above it an empty mount point of a stick that is out:
// the program does not start, names the folder, and makes nothing, so no
// class starts at 0 with its scores elsewhere.
TEST_F(ClassCommands, TheProgramNeverMakesAMissingScoresFolder)
{
    const auto renamed = [](const QString& folder) { QDir().rename(folder, folder + QStringLiteral("-旧")); };
    const auto documents_emptied = [](const QString& folder) {
        // The scores folder sits in 成长记录 inside the documents folder, so two path() steps reach
        // documents; it is moved away and an empty folder is made in its place.
        const QString documents = QFileInfo(QFileInfo(folder).path()).path();
        QDir().rename(documents, documents + QStringLiteral("-U盘"));
        QDir().mkdir(documents);
    };
    const auto a_file = [](const QString& folder) {
        QDir(folder).removeRecursively();
        write_all(folder.toStdString(), "not a folder");
    };
    const std::vector<MissingFolder> cases = {
        {"class folder renamed", true, renamed},
        {"records folder renamed", true, [](const QString& f) { QDir().rename(QFileInfo(f).path(), QFileInfo(f).path() + QStringLiteral("-旧")); }},
        {"stick out, its mount point empty", true, documents_emptied},
        {"launcher's folder renamed", false, renamed},
        {"launcher's folder a file", false, a_file},
    };
    for (const MissingFolder& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new account so the class name is free again and the new class is the
        // only one listed.
        TeacherHome account;
        // Scores then go under ~/文档, which is what documents_emptied depends on.
        account.configure_user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
        ASSERT_TRUE(QDir().mkpath(account.qpath() + QStringLiteral("/文档")));
        const classes::ClassRecord record = added();
        write_all(record.scores_folder.toStdString() + "/zsm1.pkl", testing_support::bytes(abc_5));
        c.move(record.scores_folder);
        // Snapshot taken after the damage, so any file or folder the program makes shows up as a
        // difference.
        const QStringList before = everything_under(account.qpath());
        const Ran ran = c.for_class ? start_for_class(record.id)
                                    : start_program({QStringLiteral("--folder"), record.scores_folder});
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.out, "");
        EXPECT_TRUE(ran.err.starts_with("chengzhang: start-up failed: " + record.scores_folder.toStdString() +
                                        ": cannot enter the scores folder"))
            << ran.err;
        EXPECT_EQ(everything_under(account.qpath()), before);
        EXPECT_FALSE(QFileInfo(record.scores_folder).isDir());
    }
}

// `--class ID --export FILE`: the class's scores folder, names and school,
// as the class's window would export them, and no window.
TEST_F(ClassCommands, TheExportForAClassTakesItsFolderNamesAndSchool)
{
    const Ran made = classes_command({QStringLiteral("--add"), names_file("名单.txt", "张伟\n艾明\n"), QStringLiteral("--class"),
                                      QStringLiteral("三年级二班"), QStringLiteral("--school"), QStringLiteral("第一实验小学")});
    ASSERT_EQ(made.status, 0) << made.err;
    const classes::ClassRecord record = classes::list_classes().at(0).record;
    const std::string sheet = home.file("成绩.csv");
    const auto exported = [&] {
        const Ran ran = run(CHENGZHANG_PROGRAM, {QStringLiteral("--class"), record.id, QStringLiteral("--export"),
                                                 QString::fromStdString(sheet)});
        EXPECT_EQ(ran.status, 0) << ran.err;
        return read_all(sheet);
    };
    // The sheet starts with a BOM and uses CRLF line ends. Equal scores share rank 1, and rows are
    // numbered 1 and 2 in name order.
    EXPECT_EQ(exported(), "\xEF\xBB\xBF序号,姓名,分数,名次\r\n1,艾明,0,1\r\n2,张伟,0,1\r\n");
    // {'abc': 5} in the class's folder is what it exports.
    write_all(record.scores_folder.toStdString() + "/zsm1.pkl",
              testing_support::bytes("80 04 95 0C 00 00 00 00 00 00 00 7D 94 8C 03 61 62 63 94 4B 05 73 2E"));
    EXPECT_EQ(exported(), "\xEF\xBB\xBF序号,姓名,分数,名次\r\n1,abc,5,1\r\n");
    // A relative name is of the folder the command ran in, not the class's.
    const Ran relative = run(CHENGZHANG_PROGRAM, {QStringLiteral("--class"), record.id, QStringLiteral("--export"),
                                                  QStringLiteral("相对.csv")});
    EXPECT_EQ(relative.status, 0) << relative.err;
    EXPECT_EQ(read_all(home.file("相对.csv")), "\xEF\xBB\xBF序号,姓名,分数,名次\r\n1,abc,5,1\r\n");
    EXPECT_FALSE(QFile::exists(record.scores_folder + QStringLiteral("/相对.csv")));
    // An id of the right shape that belongs to no class.
    const Ran unknown = run(CHENGZHANG_PROGRAM, {QStringLiteral("--class"), QStringLiteral("class-00000000"),
                                                 QStringLiteral("--export"), QString::fromStdString(sheet)});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err.rfind("没有导出表格：找不到这个班级的文件 ", 0), 0u) << unknown.err;
    // The id left out: said as such, not "--export" taken for one.
    const Ran no_id = run(CHENGZHANG_PROGRAM,
                          {QStringLiteral("--class"), QStringLiteral("--export"), QString::fromStdString(sheet)});
    EXPECT_EQ(no_id.status, 1);
    EXPECT_EQ(no_id.err.rfind("没有导出表格：--class 后面缺少班级代号", 0), 0u) << no_id.err;
}

// A way to damage a made class, and the words the failed start-up must begin with for that class.
struct BrokenClass {
    const char* what;
    std::function<void(const classes::ClassRecord&)> damage;
    std::function<std::string(const classes::ClassRecord&)> words;
};

TEST_F(ClassCommands, TheProgramFailsToStartForAMissingOrDamagedClassAndWritesNothing)
{
    const std::vector<BrokenClass> cases = {
        {"names removed", [](const classes::ClassRecord& r) { QFile::remove(classes::names_path(r.id)); },
         [](const classes::ClassRecord& r) { return classes::names_path(r.id).toStdString() + ": 文件不存在"; }},
        {"names edited into faults",
         [](const classes::ClassRecord& r) { write_all(classes::names_path(r.id).toStdString(), "艾明\n张 伟\n"); },
         [](const classes::ClassRecord& r) { return classes::names_path(r.id).toStdString() + ":2: "; }},
        {"settings removed", [](const classes::ClassRecord& r) { QFile::remove(classes::record_path(r.id)); },
         [](const classes::ClassRecord& r) { return classes::record_path(r.id).toStdString(); }},
        {"class removed", [](const classes::ClassRecord& r) { QDir(classes::class_folder(r.id)).removeRecursively(); },
         [](const classes::ClassRecord& r) { return classes::record_path(r.id).toStdString(); }},
    };
    for (const BrokenClass& c : cases) {
        SCOPED_TRACE(c.what);
        TeacherHome account;
        const classes::ClassRecord record = added();
        // The scores folder is removed first, so the check at the end shows the program did not
        // make it again.
        ASSERT_TRUE(QDir(record.scores_folder).removeRecursively());
        c.damage(record);
        const Ran ran = start_for_class(record.id);
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.out, "");
        EXPECT_TRUE(ran.err.starts_with("chengzhang: start-up failed: " + c.words(record))) << ran.err;
        EXPECT_FALSE(QFileInfo::exists(record.scores_folder));
    }
    // An empty id, one that climbs out of the classes folder, and an unknown one all stop
    // start-up.
    for (const char* id : {"", "../../x", "class-00000000"}) {
        SCOPED_TRACE(id);
        const Ran ran = start_for_class(QString::fromUtf8(id));
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find("chengzhang: start-up failed: "), std::string::npos) << ran.err;
    }
}
