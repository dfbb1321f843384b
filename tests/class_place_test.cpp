// Where a teacher's own class lives: the documents folder by the launcher's
// rule, the id, the menu entry, and a class made, changed and removed on
// disk, each in an account of its own.
#include "class_error.h"
#include "class_id.h"
#include "class_place.h"
#include "class_record.h"
#include "class_store.h"
#include "menu_entry.h"
#include "teacher_home.h"
#include "user_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

using testing_support::read_all;
using testing_support::TeacherHome;
using testing_support::write_all;

namespace {

// Asks the xdg-user-dir command for the DOCUMENTS folder, which serves as the reference answer. It
// waits up to ten seconds, then trims the trailing newline and cleans the path so it can equal a
// path built by joining strings. If the command fails, whatever it printed before then is
// returned.
QString xdg_user_dir_documents()
{
    QProcess process;
    process.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DOCUMENTS")});
    process.waitForFinished(10000);
    return QDir::cleanPath(QString::fromUtf8(process.readAllStandardOutput()).trimmed());
}

// Gives a path's permission bits, including setuid, setgid and sticky but not the file type, so a
// folder made 0700 compares equal to 0700u. A path stat cannot reach gives 0, which no expected
// mode equals, so a missing file fails the mode check instead of passing it.
mode_t mode_of(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// Default roster for add(). Its order is the order the names file is expected to hold, one name a
// line.
const QStringList three_names{QStringLiteral("艾明"), QStringLiteral("曾强"), QStringLiteral("张伟")};

// Makes a class with a fixed school, a false flag, a program path and a tiny SVG icon, so each
// test varies only the name and the roster. The program path reappears in the Exec line checked
// later, and the icon bytes in the icon file.
classes::ClassRecord add(const QString& name, const QStringList& names = three_names)
{
    return classes::add_class({name, QStringLiteral("第一实验小学"), false}, names, QStringLiteral("/usr/bin/chengzhang"),
                              QByteArray("<svg/>"));
}

// The class's error kind and text, or nothing.
std::optional<classes::ClassError> error_of(const std::function<void()>& step)
{
    // Only ClassError is caught; any other exception leaves the step and fails the test by itself,
    // so a refusal can be told from a crash.
    try {
        step();
    } catch (const classes::ClassError& e) {
        // The error is returned by copy, so its kind, path and cause stay readable after the
        // handler ends.
        return e;
    }
    return std::nullopt;
}

} // namespace

// One row of the documents-folder table. An empty string means not set, and expected is joined to
// the home folder, so an empty expected means the home folder itself.
struct DocumentsCase {
    const char* what;
    std::string user_dirs;       // the file's lines; none when empty
    std::string elsewhere;       // XDG_CONFIG_HOME under the home folder, when set
    std::string environment;     // XDG_DOCUMENTS_DIR in the environment, when set
    std::string expected;        // under the home folder
};

// The rule is xdg-user-dir's, which the class packages' launcher uses: on
// every setup the two name the same folder.
TEST(DocumentsFolder, IsTheFolderTheLauncherUses)
{
    // %HOME% marks a literal absolute path written instead of $HOME. For example, "absolute path"
    // writes the home path + "/学校/资料" and expects exactly that. The rows cover $HOME and ${HOME},
    // a blank, commented lines, a later line overriding an earlier one, a moved config folder and
    // the environment variable.
    const std::vector<DocumentsCase> cases = {
        {"unconfigured account", "", "", "", ""},
        {"Chinese desktop", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\nXDG_DOCUMENTS_DIR=\"$HOME/文档\"\n", "", "", "/文档"},
        {"absolute path", "XDG_DOCUMENTS_DIR=\"%HOME%/学校/资料\"\n", "", "", "/学校/资料"},
        {"comments, the last line wins",
         "# XDG_DOCUMENTS_DIR=\"$HOME/旧\"\nXDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/文档\"\n", "", "",
         "/文档"},
        {"disabled: the home folder itself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "", "", ""},
        {"a blank in the name", "XDG_DOCUMENTS_DIR=\"$HOME/My Documents\"\n", "", "", "/My Documents"},
        {"braces", "XDG_DOCUMENTS_DIR=\"${HOME}/文档\"\n", "", "", "/文档"},
        {"XDG_CONFIG_HOME elsewhere", "XDG_DOCUMENTS_DIR=\"$HOME/别处\"\n", "/cfg", "", "/别处"},
        {"only the environment", "", "", "%HOME%/环境", "/环境"},
        {"the file over the environment", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n", "", "%HOME%/环境", "/文档"},
    };
    // Each row gets a fresh home, so the variables set for one row cannot carry over into the
    // next.
    for (const DocumentsCase& c : cases) {
        SCOPED_TRACE(c.what);
        TeacherHome home;
        // Replaces every %HOME% with the home path; 6 is the length of "%HOME%".
        const auto with_home = [&](std::string text) {
            for (auto at = text.find("%HOME%"); at != std::string::npos; at = text.find("%HOME%"))
                text.replace(at, 6, home.path());
            return text;
        };
        // With a moved config folder, the file goes only there, so the default config place has no
        // user-dirs file and only XDG_CONFIG_HOME can lead to it.
        if (!c.user_dirs.empty() && c.elsewhere.empty())
            home.configure_user_dirs(with_home(c.user_dirs));
        if (!c.elsewhere.empty()) {
            ::mkdir(home.file(c.elsewhere.substr(1)).c_str(), 0700);
            write_all(home.path() + c.elsewhere + "/user-dirs.dirs", with_home(c.user_dirs));
            ::setenv("XDG_CONFIG_HOME", (home.path() + c.elsewhere).c_str(), 1);
        }
        // In "the file over the environment" both are set, and the expected folder is the file's
        // one.
        if (!c.environment.empty())
            ::setenv("XDG_DOCUMENTS_DIR", with_home(c.environment).c_str(), 1);
        // Checked against the table and against the launcher's own tool, so a table row that
        // disagrees with xdg-user-dir fails too.
        EXPECT_EQ(classes::documents_folder(), home.qpath() + QString::fromStdString(c.expected));
        EXPECT_EQ(classes::documents_folder(), xdg_user_dir_documents());
    }
}

// Where the two rules part: Qt would name ~/Documents, a folder the
// launcher never uses.
TEST(DocumentsFolder, IsNotQtsDocumentsOnAnUnconfiguredAccount)
{
    // A fresh home has no user-dirs file, as the first table row also relies on, so the expected
    // folder is the home folder itself.
    TeacherHome home;
    EXPECT_EQ(classes::documents_folder(), home.qpath());
    // Both calls run under the same home, so any difference comes only from the rule each one
    // follows.
    EXPECT_NE(classes::documents_folder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// A null variable leaves XDG_DATA_HOME unset, which is not the same as "", an empty value. Both
// expect the default data folder.
struct DataHomeCase {
    const char* what;
    const char* variable;        // XDG_DATA_HOME; unset when null, %HOME% the home folder
    const char* expected;        // the data folder under the home folder
};

// The XDG rule: a relative XDG_DATA_HOME is ignored like an empty one, so
// that no class is kept relative to wherever a command happens to run.
TEST(DataFolder, FollowsAnAbsoluteXdgDataHomeAndIgnoresAnyOther)
{
    // Each row fixes the data folder, and every path checked below must hang off it. For example,
    // "absolute" sets XDG_DATA_HOME to the home path + "/数据", so the classes folder moves under
    // the home path + "/数据".
    const std::vector<DataHomeCase> cases = {
        {"unset", nullptr, "/.local/share"},
        {"empty", "", "/.local/share"},
        {"absolute", "%HOME%/数据", "/数据"},
        {"relative", "数据", "/.local/share"},
        {"relative with a dot", "./数据", "/.local/share"},
    };
    for (const DataHomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TeacherHome home;
        if (c.variable)
            ::setenv("XDG_DATA_HOME", QString::fromUtf8(c.variable).replace(QStringLiteral("%HOME%"), home.qpath()).toUtf8(), 1);
        const QString data = home.qpath() + QString::fromUtf8(c.expected);
        // Any id of the right shape serves, since only how the paths are composed is checked and
        // nothing is created.
        const QString id = QStringLiteral("class-0a1b2c3d");
        EXPECT_EQ(classes::classes_folder(), data + QStringLiteral("/chengzhang/classes"));
        EXPECT_EQ(classes::class_folder(id), data + QStringLiteral("/chengzhang/classes/") + id);
        // The menu entry and icon names swap the id's hyphen for an underscore, so class-0a1b2c3d
        // appears as class_0a1b2c3d. They live under the applications and icons trees of the data
        // folder, not in the class folder.
        EXPECT_EQ(classes::menu_entry_path(id),
                  data + QStringLiteral("/applications/org.chengzhang.Chengzhang.Own.class_0a1b2c3d.desktop"));
        EXPECT_EQ(classes::icon_path(id),
                  data + QStringLiteral("/icons/hicolor/scalable/apps/org.chengzhang.Chengzhang.Own.class_0a1b2c3d.svg"));
    }
}

TEST(ClassId, IsStableAsciiAndUnique)
{
    // The second argument is the ids already taken; with none taken, the same name always gives
    // the same id.
    const QString id = classes::class_id_for(QStringLiteral("三年级二班"), {});
    EXPECT_TRUE(classes::is_class_id(id)) << id.toStdString();
    EXPECT_EQ(id, classes::class_id_for(QStringLiteral("三年级二班"), {}));
    EXPECT_NE(id, classes::class_id_for(QStringLiteral("三年级一班"), {}));
    // A taken id gets "-2", and with "-2" also taken the next is "-3".
    EXPECT_EQ(classes::class_id_for(QStringLiteral("三年级二班"), {id}), id + QStringLiteral("-2"));
    EXPECT_EQ(classes::class_id_for(QStringLiteral("三年级二班"), {id, id + QStringLiteral("-2")}), id + QStringLiteral("-3"));
    // The rejected strings are: an empty one, a leading hyphen, an upper-case letter, a slash,
    // "..", a blank and a non-ASCII character.
    for (const char* not_an_id : {"", "-a", "A", "a/b", "..", "a b", "班"})
        EXPECT_FALSE(classes::is_class_id(QString::fromUtf8(not_an_id))) << not_an_id;
}

// One expectation row. program and scores_folder go in; exec and comment are whole lines the entry
// text must hold.
struct EntryCase {
    const char* program;
    const char* scores_folder;
    const char* exec;
    const char* comment;
};

TEST(MenuEntry, EscapesTheProgramAndTheFolderAndPassesDesktopFileValidate)
{
    // The folder holds one backslash at run time, and the Comment line must carry it doubled, as
    // two.
    const char* folder = "/home/t/文档/成长记录/三年级\\二班";
    const char* comment = "Comment=幸运星抽签、记录奖励分值、查看成长图表；成绩保存在 /home/t/文档/成长记录/三年级\\\\二班";
    // A plain path is written bare, and a blank forces quotes. Inside quotes, a quote or dollar
    // gets two backslashes in front of it, and a backslash becomes four. A percent becomes %%
    // whether quoted or not. The last two rows put a newline, a tab and a CR in the folder, and
    // Comment carries them escaped as \n, \t and \r, so no second Name= key appears.
    const std::vector<EntryCase> cases = {
        {"/usr/bin/chengzhang", folder, "Exec=/usr/bin/chengzhang --class class-1", comment},
        {"/opt/成长 记录/chengzhang", folder, "Exec=\"/opt/成长 记录/chengzhang\" --class class-1", comment},
        {"/opt/a\"b$c/chengzhang", folder, "Exec=\"/opt/a\\\\\"b\\\\$c/chengzhang\" --class class-1", comment},
        {"/opt/a\\b/chengzhang", folder, "Exec=\"/opt/a\\\\\\\\b/chengzhang\" --class class-1", comment},
        {"/opt/100%/chengzhang", folder, "Exec=/opt/100%%/chengzhang --class class-1", comment},
        {"/opt/50% 折/chengzhang", folder, "Exec=\"/opt/50%% 折/chengzhang\" --class class-1", comment},
        {"/usr/bin/chengzhang", "/home/t/文档\nName=假的/成长记录/二班", "Exec=/usr/bin/chengzhang --class class-1",
         "Comment=幸运星抽签、记录奖励分值、查看成长图表；成绩保存在 /home/t/文档\\nName=假的/成长记录/二班"},
        {"/usr/bin/chengzhang", "/home/t/文\t档\r/成长记录/二班", "Exec=/usr/bin/chengzhang --class class-1",
         "Comment=幸运星抽签、记录奖励分值、查看成长图表；成绩保存在 /home/t/文\\t档\\r/成长记录/二班"},
    };
    testing_support::TempDir dir;
    for (const EntryCase& c : cases) {
        // Both inputs go into the trace because the program repeats across rows.
        SCOPED_TRACE(std::string(c.program) + " " + c.scores_folder);
        // The fifth field is the scores folder. The id class-1 fixes the Icon and StartupWMClass
        // checked below: the hyphen becomes an underscore in Icon but stays in StartupWMClass.
        const classes::ClassRecord record{QStringLiteral("class-1"), QStringLiteral("三年级\\二班"), QStringLiteral("小学"),
                                          false, QString::fromUtf8(c.scores_folder)};
        const QByteArray text = classes::menu_entry_text(record, QString::fromUtf8(c.program));
        // Searching with the trailing '\n' makes each expected line match to its end, not just as
        // the start of a longer line.
        EXPECT_NE(text.indexOf(QByteArray(c.exec) + '\n'), -1) << text.toStdString();
        EXPECT_NE(text.indexOf(QByteArray(c.comment) + '\n'), -1) << text.toStdString();
        // The backslash in the class name is doubled in Name, as it is in Comment.
        EXPECT_NE(text.indexOf("Name=成长记录（三年级\\\\二班）\n"), -1) << text.toStdString();
        EXPECT_NE(text.indexOf("Icon=org.chengzhang.Chengzhang.Own.class_1\n"), -1);
        EXPECT_NE(text.indexOf("StartupWMClass=chengzhang-class-1\n"), -1);
        // One line a key, whatever the folder holds.
        EXPECT_EQ(text.count('\n'), 11) << text.toStdString();
        EXPECT_EQ(text.count('\r'), 0);
        // The same file is overwritten each row under the name a real entry of this id gets.
        const std::string path = dir.file("org.chengzhang.Chengzhang.Own.class_1.desktop");
        write_all(path, text.toStdString());
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {QString::fromStdString(path)});
        ASSERT_TRUE(validate.waitForFinished(20000));
        // The streamed output is read only if this expectation fails. On success the output is
        // still unread for the next line, which needs it empty, so the validator must have nothing
        // at all to say.
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        EXPECT_EQ(validate.readAllStandardOutput().toStdString(), "");
    }
}

TEST(ClassStore, MakesNamesSettingsMenuEntryAndScoresFolderForTheUserAlone)
{
    TeacherHome home;
    // The documents folder is configured here, and created on the next line because the store does
    // not make it.
    home.configure_user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
    ASSERT_TRUE(QDir().mkpath(home.qpath() + QStringLiteral("/文档")));
    const classes::ClassRecord record = add(QStringLiteral("三年级二班"));
    // The scores folder is the documents folder, then 成长记录, then the class name.
    EXPECT_EQ(record.scores_folder, home.qpath() + QStringLiteral("/文档/成长记录/三年级二班"));
    // The names file holds each name on its own line, in the given order, each ending in a
    // newline.
    EXPECT_EQ(read_all(home.file(".local/share/chengzhang/classes/" + record.id.toStdString() + "/names.txt")),
              "艾明\n曾强\n张伟\n");
    EXPECT_EQ(classes::read_names(record.id), three_names);
    const classes::ClassRecord read = classes::read_record(record.id);
    EXPECT_EQ(read.name, QStringLiteral("三年级二班"));
    EXPECT_EQ(read.school, QStringLiteral("第一实验小学"));
    EXPECT_EQ(read.scores_folder, record.scores_folder);
    const QString entry = home.qpath() + QStringLiteral("/.local/share/applications/org.chengzhang.Chengzhang.Own.") +
                          QString(record.id).replace(u'-', u'_') + QStringLiteral(".desktop");
    EXPECT_EQ(classes::menu_entry_path(record.id), entry);
    EXPECT_NE(read_all(entry.toStdString()).find("Exec=/usr/bin/chengzhang --class " + record.id.toStdString() + "\n"),
              std::string::npos);
    EXPECT_EQ(read_all(classes::icon_path(record.id).toStdString()), "<svg/>");
    // The 成长记录 parent is checked as well as the scores folder, so folders made along the way must
    // be private too, not just the last one.
    for (const QString& folder : {record.scores_folder, home.qpath() + QStringLiteral("/文档/成长记录"),
                                  classes::class_folder(record.id)})
        EXPECT_EQ(mode_of(folder), 0700u) << folder.toStdString();
    for (const QString& file : {entry, classes::names_path(record.id), classes::record_path(record.id)})
        EXPECT_EQ(mode_of(file), 0600u) << file.toStdString();
}

TEST(ClassStore, RefusesAClassOfATakenNameOrAgainstTheNameRules)
{
    TeacherHome home;
    add(QStringLiteral("三年级二班"));
    // After the first add takes the name, each entry must be refused: the taken name, an empty
    // name, a slash, a leading dot, the scores file's name, and names shaped like class ids,
    // including a -2 suffix.
    for (const char* name : {"三年级二班", "", "a/b", ".隐藏", "zsm1.pkl", "class-0a1b2c3d", "class-0a1b2c3d-2"}) {
        SCOPED_TRACE(name);
        const auto error = error_of([&] { add(QString::fromUtf8(name)); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), classes::ClassError::Kind::refused);
    }
    const auto taken = error_of([] { add(QStringLiteral("三年级二班")); });
    // The message for a taken name quotes the name inside Chinese quotation marks.
    EXPECT_NE(std::string(taken->what()).find("已经有一个叫“三年级二班”的班级"), std::string::npos) << taken->what();
    // After all the refusals, only the first class exists.
    EXPECT_EQ(classes::list_classes().size(), 1u);
}

// A documents folder that is not there (on a stick that is out) is never
// made: the class is refused, naming it, and nothing is made.
TEST(ClassStore, NeverMakesTheDocumentsFolder)
{
    TeacherHome home;
    // The configured documents folder sits inside a parent that does not exist.
    home.configure_user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/U盘/文档\"\n");
    const auto error = error_of([] { add(QStringLiteral("三年级二班")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), classes::ClassError::Kind::system);
    // The error's path is the documents folder itself, not its missing parent.
    EXPECT_EQ(error->path(), home.qpath() + QStringLiteral("/U盘/文档"));
    EXPECT_NE(error->cause().indexOf(QStringLiteral("U 盘")), -1) << error->what();
    EXPECT_FALSE(QFileInfo::exists(home.qpath() + QStringLiteral("/U盘")));
    EXPECT_TRUE(classes::list_classes().empty());
    // With no ids taken, class_id_for gives the id the failed add would have used, so this checks
    // that no menu entry was left under it.
    EXPECT_FALSE(QFileInfo::exists(classes::menu_entry_path(classes::class_id_for(QStringLiteral("三年级二班"), {}))));
}

// A class whose settings were damaged still holds its id: a new class of
// the same name gets the next one and leaves the damaged class's files be.
TEST(ClassStore, ANewClassTakesNoIdADamagedClassHolds)
{
    TeacherHome home;
    // A class folder is made under the name's first id, holding only a settings file cut to "{"
    // and no names file.
    const QString taken = classes::class_id_for(QStringLiteral("三年级二班"), {});
    classes::make_folders(classes::class_folder(taken));
    write_all(classes::record_path(taken).toStdString(), "{");
    const classes::ClassRecord made = add(QStringLiteral("三年级二班"));
    // The new class skips that id although its settings cannot be read.
    EXPECT_EQ(made.id, taken + QStringLiteral("-2"));
    // The damaged class is left as it was: its settings are still "{", and no names file was
    // written for it.
    EXPECT_EQ(read_all(classes::record_path(taken).toStdString()), "{");
    EXPECT_FALSE(QFileInfo::exists(classes::names_path(taken)));
    EXPECT_EQ(classes::read_record(made.id).name, QStringLiteral("三年级二班"));
}

// A class named as another's id, made before such names were refused: the
// name is what the commands take first, so the other class is not touched.
TEST(ClassStore, FindsAClassByItsNameBeforeAnotherById)
{
    TeacherHome home;
    // Two classes are made; the second's settings are then edited so that its name equals the
    // first class's id.
    const classes::ClassRecord first = add(QStringLiteral("乙"));
    const classes::ClassRecord named = add(QStringLiteral("甲"));
    // Settings edited by hand, as an older program could have written them.
    QFile settings(classes::record_path(named.id));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // Only the quoted "甲", the name's value in the settings text, is replaced before the file is
    // rewritten truncated.
    const QByteArray edited = settings.readAll().replace("\"甲\"", "\"" + first.id.toUtf8() + "\"");
    settings.close();
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(edited);
    settings.close();
    // A lookup by the first class's id returns the class now named that, the second one. Lookups
    // by plain name and by the second's own id are unchanged.
    EXPECT_EQ(classes::find_class(first.id)->id, named.id);
    EXPECT_EQ(classes::find_class(QStringLiteral("乙"))->id, first.id);
    EXPECT_EQ(classes::find_class(named.id)->id, named.id);
}

TEST(ClassStore, LeavesNothingBehindWhenTheMenuEntryCannotBeWritten)
{
    TeacherHome home;
    ::mkdir(home.file(".local").c_str(), 0700);
    ::mkdir(home.file(".local/share").c_str(), 0700);
    // A plain file stands where the applications folder belongs, so the menu entry cannot be
    // written however far the add has got.
    write_all(home.file(".local/share/applications"), "a file where the folder belongs");
    const auto error = error_of([] { add(QStringLiteral("三年级二班")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), classes::ClassError::Kind::system);
    // The error names the path that blocked the write.
    EXPECT_EQ(error->path(), home.qpath() + QStringLiteral("/.local/share/applications"));
    EXPECT_TRUE(classes::list_classes().empty());
    // The documents folder is the home folder here, so this is where the scores folder would have
    // been made.
    EXPECT_FALSE(QFileInfo::exists(home.qpath() + QStringLiteral("/成长记录/三年级二班")));
    // Any class folder made before the failure must be gone.
    EXPECT_TRUE(QDir(classes::classes_folder()).isEmpty());
}

TEST(ClassStore, ReplacesNamesAndRemovesTheClassWithoutTouchingTheScores)
{
    TeacherHome home;
    const classes::ClassRecord record = add(QStringLiteral("三年级二班"));
    // A scores file is placed in the class's scores folder. Changing the names and removing the
    // class must both leave it byte for byte.
    const std::string scores = record.scores_folder.toStdString() + "/zsm1.pkl";
    write_all(scores, "the lesson's scores");
    classes::replace_names(record, {QStringLiteral("张伟"), QStringLiteral("董一鸣")});
    EXPECT_EQ(classes::read_names(record.id), (QStringList{QStringLiteral("张伟"), QStringLiteral("董一鸣")}));
    EXPECT_EQ(read_all(scores), "the lesson's scores");
    classes::remove_class(record);
    EXPECT_FALSE(QFileInfo::exists(classes::menu_entry_path(record.id)));
    EXPECT_FALSE(QFileInfo::exists(classes::icon_path(record.id)));
    EXPECT_FALSE(QFileInfo::exists(classes::class_folder(record.id)));
    EXPECT_EQ(read_all(scores), "the lesson's scores");
    // Made again under the same name, the class takes its scores back.
    EXPECT_EQ(add(QStringLiteral("三年级二班")).scores_folder, record.scores_folder);
    EXPECT_EQ(read_all(scores), "the lesson's scores");
}

struct DamageCase {
    const char* what;
    std::function<void(const QString& id)> damage;
    classes::ClassError::Kind kind;
    std::string words;
};

TEST(ClassStore, NamesMissingOrEditedIntoFaultsAreErrorsNamingTheFile)
{
    using Kind = classes::ClassError::Kind;
    const std::vector<DamageCase> cases = {
        {"names removed", [](const QString& id) { QFile::remove(classes::names_path(id)); }, Kind::missing, "names.txt: 文件不存在"},
        {"a blank inside a name",
         [](const QString& id) { write_all(classes::names_path(id).toStdString(), "艾明\n张 伟\n"); }, Kind::damaged,
         "names.txt:2: "},
        {"a name twice", [](const QString& id) { write_all(classes::names_path(id).toStdString(), "艾明\n艾明\n"); },
         Kind::damaged, "names.txt:2: "},
        {"emptied", [](const QString& id) { write_all(classes::names_path(id).toStdString(), ""); }, Kind::damaged,
         "names.txt"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        TeacherHome home;
        const QString id = add(QStringLiteral("三年级二班")).id;
        c.damage(id);
        const auto error = error_of([&] { classes::read_names(id); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_NE(std::string(error->what()).find(c.words), std::string::npos) << error->what();
        // Listing the class does not fail the way read_names does: the class stays listed with a
        // names count of 0 and a non-empty fault.
        EXPECT_EQ(classes::list_classes().at(0).names, 0);
        EXPECT_FALSE(classes::list_classes().at(0).fault.isEmpty());
    }
}

// Whether the text has Latin letters once the path is taken out.
bool latin_beyond(const QString& text, const QString& path)
{
    // Takes every copy of path out of the text, then looks for any ASCII letter.
    return QString(text).remove(path).contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

struct SettingsCase {
    const char* what;
    std::function<void(const QString& id)> damage;
    classes::ClassError::Kind kind;
};

// A class whose settings cannot be read is still listed by its id, with
// the fault, and can be removed: menu entry, icon and names go, the scores
// stay.
TEST(ClassStore, SettingsEditedIntoFaultsAreDamagedListedAndRemovable)
{
    using Kind = classes::ClassError::Kind;
    // Builds a damage step that overwrites the settings file with the given text; the pointer
    // captured is a string literal's.
    const auto written = [](const char* settings) {
        return [settings](const QString& id) { write_all(classes::record_path(id).toStdString(), settings); };
    };
    // The rows are an empty file, cut-short JSON, a JSON array, an object without its fields, and
    // a removed file, which is missing rather than damaged.
    const std::vector<SettingsCase> cases = {
        {"emptied", written(""), Kind::damaged},
        {"cut short", written("{"), Kind::damaged},
        {"not an object", written("[1]"), Kind::damaged},
        {"fields missing", written("{\"name\": \"三年级二班\"}"), Kind::damaged},
        {"removed", [](const QString& id) { QFile::remove(classes::record_path(id)); }, Kind::missing},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        TeacherHome home;
        const classes::ClassRecord made = add(QStringLiteral("三年级二班"));
        const QString id = made.id;
        const std::string scores = made.scores_folder.toStdString() + "/zsm1.pkl";
        write_all(scores, "the lesson's scores");
        c.damage(id);
        const auto error = error_of([&] { classes::read_record(id); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->path(), classes::record_path(id));
        // With no path to take out, the whole cause must be free of Latin letters, so no English
        // system or parser text reaches the teacher.
        EXPECT_FALSE(latin_beyond(error->cause(), {})) << error->what();

        const std::vector<classes::ListedClass> listed = classes::list_classes();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_TRUE(listed[0].settings_damaged);
        EXPECT_EQ(listed[0].record.id, id);
        // The name cannot be read, so the id stands in as the listed name.
        EXPECT_EQ(listed[0].record.name, id);
        EXPECT_EQ(listed[0].fault, QString::fromStdString(error->what()));
        // Neither lookup returns the damaged class, whether by id through find_class or by its old
        // name through find_removable.
        EXPECT_FALSE(classes::find_class(id));
        EXPECT_FALSE(classes::find_removable(QStringLiteral("三年级二班")));

        // Only find_removable by id still returns the damaged class, and removal goes through it.
        const std::optional<classes::ClassRecord> removable = classes::find_removable(id);
        ASSERT_TRUE(removable);
        classes::remove_class(*removable);
        EXPECT_FALSE(QFileInfo::exists(classes::menu_entry_path(id)));
        EXPECT_FALSE(QFileInfo::exists(classes::icon_path(id)));
        EXPECT_FALSE(QFileInfo::exists(classes::class_folder(id)));
        EXPECT_TRUE(classes::list_classes().empty());
        EXPECT_EQ(read_all(scores), "the lesson's scores");
    }
}

// The words of files that cannot be read or written are the teacher's,
// never the system's English.
TEST(ClassStore, FilesThatCannotBeUsedAreSaidInChinese)
{
    TeacherHome home;
    const QString id = add(QStringLiteral("三年级二班")).id;
    // The names file is swapped for a folder of the same name, so reading fails in the system call
    // and not on the file's content.
    ASSERT_TRUE(QFile::remove(classes::names_path(id)));
    ASSERT_TRUE(QDir().mkdir(classes::names_path(id)));
    const auto unreadable = error_of([&] { classes::read_names(id); });
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->kind(), classes::ClassError::Kind::system);
    EXPECT_EQ(unreadable->cause(), QStringLiteral("这是一个文件夹，不是文件"));

    // names.txt is now a folder with no x inside, so a part of the path is missing.
    const auto unwritable = error_of([&] { classes::write_file(classes::class_folder(id) + "/names.txt/x/y", "张伟\n"); });
    ASSERT_TRUE(unwritable);
    EXPECT_EQ(unwritable->kind(), classes::ClassError::Kind::system);
    EXPECT_EQ(unwritable->cause(), QStringLiteral("文件或文件夹不存在"));
    // The settings file is a regular file, so writing below it puts a file where a folder is
    // needed. what() may hold that path but no other Latin text.
    const QString file = classes::record_path(id) + "/class.json";
    const auto not_a_folder = error_of([&] { classes::write_file(file, "{}"); });
    ASSERT_TRUE(not_a_folder);
    EXPECT_EQ(not_a_folder->cause(), QStringLiteral("路径中有一段是文件，不是文件夹"));
    EXPECT_FALSE(latin_beyond(QString::fromStdString(not_a_folder->what()), file));
}

struct ChangeCase {
    // before and after are rosters; added and leaving are the lists the change is expected to
    // report.
    QStringList before, after, added, leaving;
};

TEST(NamesChange, SaysWhoIsAddedAndWhoLeaves)
{
    const QString a = QStringLiteral("艾明"), b = QStringLiteral("曾强"), c = QStringLiteral("张伟"), d = QStringLiteral("董一鸣");
    // The rows are: no change, one inserted in the middle, one removed, all replaced, starting
    // from an empty roster, and a pure reordering, which reports nobody added and nobody leaving.
    const std::vector<ChangeCase> cases = {
        {{a, b, c}, {a, b, c}, {}, {}},
        {{a, b, c}, {a, d, b, c}, {d}, {}},
        {{a, b, c}, {a, c}, {}, {b}},
        {{a, b}, {c, d}, {c, d}, {a, b}},
        {{}, {a}, {a}, {}},
        {{a, b, c}, {c, b, a}, {}, {}},
    };
    for (const ChangeCase& k : cases) {
        const classes::NamesChange change = classes::names_change(k.before, k.after);
        EXPECT_EQ(change.added, k.added) << k.before.join(u',').toStdString() << " -> " << k.after.join(u',').toStdString();
        EXPECT_EQ(change.leaving, k.leaving) << k.before.join(u',').toStdString();
    }
}
