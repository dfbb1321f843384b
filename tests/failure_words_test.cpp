// The teacher's words for every failure the core and the actions report.
#include "action.h"
#include "capture.h"
#include "class_error.h"
#include "error.h"
#include "error_numbers.h"
#include "failure_words.h"
#include "failures.h"
#include "support.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

using namespace classroom;
using scores::ScoreError;
using scores::Step;

namespace {

// Words are compared as UTF-8 std::string, so gtest prints them readably on failure.
std::string text(const QString& words)
{
    return words.toStdString();
}

ScoreError file_error(Step step, int errnum)
{
    // Every step and errno gets the same English report. in_file gives the bare name, which the
    // words show resolved against the current folder, just as here() builds it.
    return ScoreError(step, errnum, "step failed").in_file("zsm1.pkl");
}

std::string here()
{
    return QDir::current().absolutePath().toStdString();
}

// Ends every save notice: the scores are kept, the teacher presses 关闭 after fixing the cause, and
// closing the window itself would lose this lesson's scores.
const std::string save_advice = "。分数都还在，解决后再按“关闭”。不要直接关窗口，否则这节课的分数会丢失。";

struct SaveCase {
    Step step;
    int errnum;
    std::string cause;   // what follows "没有保存："
};

TEST(SaveWords, SayWhatHappenedAndWhatToDo)
{
    const std::string file = here() + "/zsm1.pkl";
    // The same errno reads differently by step: EACCES at check_target means the file is
    // read-only, while at create it means the folder refuses writing. ENOSPC and EDQUOT both read
    // as a full disk. Causes about the file quote the full path; causes about the folder quote
    // here().
    const SaveCase cases[] = {
        {Step::write, ENOSPC, "磁盘已满（" + here() + "）"},
        {Step::sync, EDQUOT, "磁盘已满（" + here() + "）"},
        {Step::check_target, EACCES, "zsm1.pkl 是只读的（" + file + "）"},
        {Step::write_in_place, EPERM, "zsm1.pkl 是只读的（" + file + "）"},
        {Step::create, EACCES, "没有权限在这个文件夹里写文件（" + here() + "）"},
        {Step::rename, EPERM, "没有权限在这个文件夹里写文件（" + here() + "）"},
        {Step::check_target, EISDIR, "文件夹 " + here() + " 里有一个名叫 zsm1.pkl 的文件夹，成绩文件不能用这个名字"},
        {Step::create, EROFS, "磁盘是只读的，不能写入（" + here() + "）"},
        {Step::create, ENOENT,
         "这个文件夹已经不存在了（" + here() + "），可能是 U 盘被拔掉或文件夹被删除了；插回 U 盘或重新建立这个文件夹"},
        {Step::sync, EIO,
         "磁盘读写出错，可能是 U 盘或硬盘有问题；在网络文件夹里时，也可能是那里已经满了或者网络断了（" + here() + "）"},
        {Step::check_target, ELOOP, "zsm1.pkl 是一个绕回自己的链接，找不到真正的文件（" + file + "）"},
        {Step::write_in_place, EWOULDBLOCK, "另一个程序正在使用 zsm1.pkl（可能是同时打开的另一个成长记录），请稍等一会儿（" + file + "）"},
        {Step::rename, ENOTCONN,
         "连不上成绩文件所在的 U 盘或网络文件夹（" + here() + "），可能是 U 盘被拔掉或网络断了；插回 U 盘或连好网络"},
        {Step::create, ESTALE,
         "连不上成绩文件所在的 U 盘或网络文件夹（" + here() + "），可能是 U 盘被拔掉或网络断了；插回 U 盘或连好网络"},
        {Step::write, EBADF, "出了一个意外的错误（" + file + "）；如果再按几次“关闭”还是这样，请找管理电脑的人帮忙"},
    };
    // Step and errno are printed with a failing row to tell the rows apart.
    for (const SaveCase& c : cases)
        EXPECT_EQ(text(action_failure_words(file_error(c.step, c.errnum))), "没有保存：" + c.cause + save_advice)
            << int(c.step) << " " << c.errnum;
}

// Every step a save can fail at, with each error the file system gives for
// the causes a teacher meets, has words of its own: no English text and no
// catch-all.
TEST(SaveWords, CoverEveryStepAndCommonError)
{
    for (const Step step : scores::all_steps) {
        // Errors a teacher meets, tried at every step, including steps that the table above pairs
        // with no such error.
        for (const int errnum : {ENOSPC, EDQUOT, EACCES, EPERM, EISDIR, EROFS, ENOENT, EIO, ELOOP, EWOULDBLOCK}) {
            const std::string words = text(action_failure_words(file_error(step, errnum)));
            // strerror gives the C library's text for the errno, which must not leak into the
            // words; 保存时出错 is the catch-all the words must not fall back to.
            EXPECT_EQ(words.find(std::strerror(errnum)), std::string::npos) << words;
            EXPECT_EQ(words.find("保存时出错"), std::string::npos) << words;
            EXPECT_TRUE(words.starts_with("没有保存：")) << words;
        }
    }
}

struct StartCase {
    std::string name;
    ScoreError failure;
    std::string words;
};

std::vector<StartCase> start_cases()
{
    const std::string path = here() + "/zsm1.pkl";
    // Offset 4 in the report is shown as the 5th byte: the words count from one.
    return {
        {"damaged", ScoreError("unknown code 0x41", 4).in_file("zsm1.pkl"),
         "成绩文件已经损坏：从第 5 个字节起读不下去。\n请把 " + path +
             " 移到别处或改个名字，再启动成长记录。程序会开始一份新的记录；请保留好原来的文件，也许还能找人修复。"},
        {"fifo", file_error(Step::not_a_file, 0),
         path + " 不是普通的成绩文件（它是管道或设备一类的特殊文件）。\n请把它移走或改名，再启动成长记录。"},
        {"folder", file_error(Step::open, EISDIR),
         here() + " 里有一个名叫 zsm1.pkl 的文件夹，成绩文件不能用这个名字。\n请把这个文件夹移走或改名，再启动成长记录。"},
        {"unreadable", file_error(Step::open, EACCES),
         "没有权限读取成绩文件 " + path + "。\n请让管理电脑的人把它设为可读，再启动成长记录。"},
        {"disk", file_error(Step::read, EIO),
         "读取成绩文件 " + path + " 时出错：磁盘读写出错，可能是 U 盘或硬盘有问题；在网络文件夹里时，也可能是那里已经满了或者网络断了。\n"
             "请先把这个文件复制到别处留好，再请管理电脑的人检查 U 盘或硬盘。"},
        {"cut off", file_error(Step::examine, ENOTCONN),
         "连不上成绩文件 " + path + " 所在的 U 盘或网络文件夹。\n请插回 U 盘或连好网络，再启动成长记录。"},
        {"other", file_error(Step::read, EBADF),
         "读取成绩文件 " + path + " 时出错。\n请看看 U 盘或网络文件夹是否连好，再启动成长记录。"
             "如果还是这样，请找管理电脑的人帮忙。"},
    };
}

TEST(StartUpWords, SayWhatHappenedAndWhatToDo)
{
    for (const StartCase& c : start_cases())
        EXPECT_EQ(text(start_up_failure_words(c.failure)), c.words) << c.name;
}

// A class of the class window that cannot start: the file, what is wrong
// with it by line, and that the class window mends it.
TEST(StartUpWords, NameTheClassFileAndTheClassWindow)
{
    using classes::ClassError;
    // A names file that is never created; only its path appears in the words.
    const QString names = QStringLiteral("/h/.local/share/chengzhang/classes/class-1/names.txt");
    // Settings of a class folder that is there: removed and made again.
    testing_support::TempDir dir;
    const std::string id = "class-2";
    // The class-2 folder exists, so the settings case can name the class by its folder, class-2,
    // in the advice.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(dir.file(id))));
    const QString settings = QString::fromStdString(dir.file(id + "/class.json"));
    // Detail lines of a damaged file come as path:line: message and are read as 第 N 行：message, so
    // names:2: … becomes 第 2 行：…. Other details are quoted after the colon as given, Permission
    // denied included.
    const std::pair<ClassError, std::string> cases[] = {
        {ClassError(ClassError::Kind::damaged, names, names + QStringLiteral(":2: 名字“艾 明”中间有空白\n") + names +
                                                          QStringLiteral(":4: “张伟”已在第 1 行出现")),
         "这个班级的文件 " + names.toStdString() + " 已经损坏（可能被手工改过）：\n第 2 行：名字“艾 明”中间有空白\n"
         "第 4 行：“张伟”已在第 1 行出现\n\n请在菜单“教育”中打开“成长记录 · 班级”：选中这个班级，"
         "按“更新名单…”选择班级的名单文件。成绩没有改变。"},
        {ClassError(ClassError::Kind::missing, names, QStringLiteral("文件不存在")),
         "找不到这个班级的文件 " + names.toStdString() + "（文件不存在）。\n\n请在菜单“教育”中打开“成长记录 · 班级”："
         "如果班级还在列表里，按“更新名单…”选择班级的名单文件；如果不在了，按“新建班级…”用同样的班级名称再建一次，"
         "原来的成绩会接着使用。"},
        {ClassError(ClassError::Kind::damaged, settings, QStringLiteral("设置文件已损坏（第 1 个字节起读不下去）")),
         "这个班级的设置文件 " + settings.toStdString() + " 已经损坏或不见了（可能被手工改过）：\n设置文件已损坏（第 1 个字节起读不下去）"
         "\n\n请在菜单“教育”中打开“成长记录 · 班级”：选中“" + id + "”，按“删除班级”，再按“新建班级…”用原来的班级名称再建一次，"
         "原来的成绩会接着使用。"},
        {ClassError(ClassError::Kind::missing, {}, QStringLiteral("没有代号为“x”的班级")),
         "没有代号为“x”的班级。\n\n请在菜单“教育”中打开“成长记录 · 班级”：看看有哪些班级，按“打开”启动班级的程序。"},
        {ClassError(ClassError::Kind::system, QStringLiteral("/media/u/成长记录/三年级二班"), QStringLiteral("Permission denied")),
         "班级的文件夹 /media/u/成长记录/三年级二班 无法使用：Permission denied。\n\n请检查这个文件夹（例如 U 盘是否插好），"
         "再启动一次。"},
    };
    for (const auto& [failure, words] : cases)
        EXPECT_EQ(text(start_up_failure_words(failure)), words) << failure.what();
}

// A typed points text and the words that reject it.
struct RejectedCase {
    const char* name;
    QString typed;
    std::string words;
};

// The words for any text that is not a whole number, quoting what was shown of it.
std::string not_whole(const std::string& shown)
{
    return "“" + shown + "”不是整数分值。请只写数字，可以在前面加半角的 + 或 -，例如 5 或 -3。";
}

TEST(RejectedPointsWords, QuoteWhatWasTypedShortAndPlain)
{
    // Control and format characters, and a lone surrogate, are shown as [U+XXXX]. Blanks alone,
    // full-width space included, count as empty. Text longer than 20 characters is cut to 20 and
    // …, a surrogate pair counting as one, so 21 emoji show as 20.
    const RejectedCase cases[] = {
        {"exponent", QStringLiteral("1e3"), not_whole("1e3")},
        {"full-width sign", QStringLiteral("＋5"), not_whole("＋5")},
        {"markup", QStringLiteral("<b>5</b>"), not_whole("<b>5</b>")},
        {"empty", QString(), "请先填写奖励分值。"},
        {"blanks", QStringLiteral("\u3000 \t\u00a0"), "请先填写奖励分值。"},
        {"control kept visible", QStringLiteral("\u200f5\u0007 x"), not_whole("[U+200F]5[U+0007] x")},
        {"lone surrogate", QString(QChar(0xD800)) + QStringLiteral("1"), not_whole("[U+D800]1")},
        {"twenty characters", QString(20, QChar(u'9')), not_whole(std::string(20, '9'))},
        {"a million characters", QString(1000000, QChar(u'9')) + QStringLiteral("x"),
         not_whole(std::string(20, '9') + "…")},
        {"pairs count once", QStringLiteral("😀").repeated(21), not_whole(QStringLiteral("😀").repeated(20).toStdString() + "…")},
    };
    for (const RejectedCase& c : cases)
        EXPECT_EQ(text(action_failure_words(RejectedText("report", c.typed))), c.words) << c.name;
}

// Paths holding Latin letters, which the sweep below allows because the words quote them.
const QString chart_module = QStringLiteral("/opt/成长记录/lib/libchart.so");
const QString export_file = QStringLiteral("/home/老师/文档/成绩.xlsx");

// One failure with its notice after a button press and its words at a failed start-up.
struct OtherCase {
    const char* name;
    std::shared_ptr<const std::exception> failure;
    std::string after_press;
    std::string at_start_up;
};

std::vector<OtherCase> other_cases()
{
    const std::string module = chart_module.toStdString();
    const std::string file = export_file.toStdString();
    // Every FileFailure here carries the same English detail, so the words differ by kind alone;
    // only WriteError speaks of a full disk.
    const auto file_failure = [](QFileDevice::FileError kind) {
        return std::make_shared<FileFailure>(export_file, kind, QStringLiteral("No space left on device"));
    };
    // Generic words for failures of no known kind. After a press the scores are said to be kept;
    // at start-up the teacher is asked to show the technical details to whoever manages the
    // computer.
    const std::string unknown_press =
        "出了一个意外的问题，这一步没有做完；已经记下的分数都还在。请再试一次；如果还是不行，请找管理电脑的人帮忙。";
    const std::string unknown_start =
        "出了一个意外的问题。请再启动一次成长记录；如果还是这样，请把下面的技术信息给管理电脑的人看。";
    // Only after a press is a missing chart module named; at start-up it gets the unknown-failure
    // words.
    const std::string chart = "成长图表打不开。图表组件 " + module +
                              " 不见了或者坏了，请重新安装成长记录，或者请管理电脑的人帮忙。分数不受影响，照常可以记录和保存。";
    return {
        {"chart module",
         std::make_shared<ModuleUnavailable>("cannot load the chart module: file not found", Module::chart, chart_module), chart,
         unknown_start},
        {"memory", std::make_shared<std::bad_alloc>(),
         "电脑的内存不够用了，这一步没有做完。请关掉一些别的程序，再试一次；分数都还在。",
         "电脑的内存不够用，成长记录打不开。请关掉一些别的程序，再启动成长记录。"},
        {"file not opened", file_failure(QFileDevice::OpenError),
         "打不开文件 " + file + "，可能是没有权限，或者它所在的文件夹已经不在了（例如 U 盘被拔掉）。请排除后再试一次。",
         "打不开文件 " + file +
             "，可能是没有权限，或者它所在的文件夹已经不在了（例如 U 盘被拔掉）。请排除后再启动成长记录。"},
        {"file not read", file_failure(QFileDevice::ReadError),
         "读取文件 " + file + " 时出错，可能是 U 盘或硬盘有问题。请检查后再试一次。",
         "读取文件 " + file + " 时出错，可能是 U 盘或硬盘有问题。请检查后再启动成长记录。"},
        {"file not written", file_failure(QFileDevice::WriteError),
         "没能写完文件 " + file + "，可能是磁盘满了或者 U 盘被拔掉了。请腾出空间或插回 U 盘后再试一次。",
         "没能写完文件 " + file + "，可能是磁盘满了或者 U 盘被拔掉了。请腾出空间或插回 U 盘后再启动成长记录。"},
        {"file not renamed", file_failure(QFileDevice::RenameError),
         "没能改名、删除或复制文件 " + file + "，可能是没有权限，或者它正被别的程序使用。请关掉别的程序后再试一次。",
         "没能改名、删除或复制文件 " + file +
             "，可能是没有权限，或者它正被别的程序使用。请关掉别的程序后再启动成长记录。"},
        {"file, anything else", file_failure(QFileDevice::UnspecifiedError),
         "使用文件 " + file + " 时出错。请再试一次；如果还是不行，请找管理电脑的人帮忙。",
         "使用文件 " + file + " 时出错。请再启动成长记录；如果还是不行，请找管理电脑的人帮忙。"},
        {"listing", std::make_shared<std::runtime_error>("cannot write the listing to standard output: Broken pipe"),
         unknown_press, unknown_start},
        {"no known type", std::make_shared<UnknownFailure>(), unknown_press, unknown_start},
    };
}

TEST(OtherWords, SayWhatHappenedAndWhatToDo)
{
    for (const OtherCase& c : other_cases()) {
        EXPECT_EQ(text(action_failure_words(*c.failure)), c.after_press) << c.name;
        EXPECT_EQ(text(start_up_failure_words(*c.failure)), c.at_start_up) << c.name;
    }
}

// Every failure the program can meet, each as an action's notice and as a
// failed start-up: plain Chinese with something to do, never the English
// report. Latin letters stand only in the paths and file names the words
// quote and in "U 盘", the Chinese word for a USB stick.
struct Quoting {
    // The failure, and the strings its words may quote, which may hold Latin letters.
    std::shared_ptr<const std::exception> failure;
    QStringList quoted;
};

#ifdef EHWPOISON
// every_failure tries each errno from 0 up to this bound at every step.
constexpr int last_errno = EHWPOISON;
#else
// Windows' C library numbers fewer errors; the program numbers those it
// lacks itself (error_numbers.h), beyond its own.
constexpr int last_errno = std::max({EDQUOT, ESTALE, EHOSTDOWN, ENOTCONN, ETXTBSY, EHOSTUNREACH, ETIMEDOUT,
                                     EOVERFLOW, ENODATA, EOPNOTSUPP, ENOLCK});
#endif

// Builds failures of each kind the words handle, with what each may quote: the folder for score
// errors, the export file for file failures, the module path, and the quoted typed text.
std::vector<Quoting> every_failure()
{
    const QString folder = QDir::current().absolutePath();
    std::vector<Quoting> all;
    for (const Step step : scores::all_steps)
        for (int errnum = 0; errnum <= last_errno; ++errnum)
            all.push_back({std::make_shared<ScoreError>(file_error(step, errnum)), {folder}});
    // Two content failures of the score file, one with a byte offset and one without.
    all.push_back({std::make_shared<ScoreError>(ScoreError("unknown code 0x41", 4).in_file("zsm1.pkl")), {folder}});
    all.push_back({std::make_shared<ScoreError>(ScoreError("stream ends inside a frame").in_file("zsm1.pkl")), {folder}});
    // FileError values run without gaps from NoError to CopyError, so this loop covers each kind,
    // NoError too.
    for (int kind = QFileDevice::NoError; kind <= QFileDevice::CopyError; ++kind)
        all.push_back({std::make_shared<FileFailure>(export_file, QFileDevice::FileError(kind),
                                                     QStringLiteral("Permission denied")),
                       {export_file}});
    all.push_back({std::make_shared<ModuleUnavailable>("cannot load: not a plugin", Module::chart, chart_module), {chart_module}});
    all.push_back({std::make_shared<RejectedText>("rejected points text", QStringLiteral("abc")), {"“abc”"}});
    // Empty text asks the teacher to fill in the points, so it quotes nothing.
    all.push_back({std::make_shared<RejectedText>("rejected points text", QString()), {}});
    all.push_back({std::make_shared<std::bad_alloc>(), {}});
    all.push_back({std::make_shared<std::length_error>("score table: too many names"), {}});
    all.push_back({std::make_shared<std::logic_error>("draw_name: the roster text holds no name"), {}});
    all.push_back({std::make_shared<std::runtime_error>("cannot write the listing to standard output"), {}});
    all.push_back({std::make_shared<UnknownFailure>(), {}});
    return all;
}

// Only ASCII A to Z and a to z count as Latin here.
bool has_latin_letter(const QString& words)
{
    for (const QChar c : words)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return true;
    return false;
}

void expect_plain_chinese(const QString& words, const Quoting& c)
{
    QString rest = words;
    for (const QString& quoted : c.quoted)
        rest.remove(quoted);
    // The score file's bare name appears in the save words beside its path, so it is removed as
    // well.
    rest.remove(QStringLiteral("zsm1.pkl"));
    rest.remove(QStringLiteral("U 盘"));
    EXPECT_FALSE(has_latin_letter(rest)) << text(words) << " (" << c.failure->what() << ")";
    // The full English report from what() must not be quoted anywhere in the words.
    EXPECT_FALSE(words.contains(QString::fromUtf8(c.failure->what()))) << text(words);
    // Each message holds something to do: a request with 请, or the save advice's press of 关闭.
    EXPECT_TRUE(words.contains(QStringLiteral("请")) || words.contains(QStringLiteral("再按“关闭”"))) << text(words);
}

TEST(TeacherWords, PlainChineseForEveryFailure)
{
    for (const Quoting& c : every_failure()) {
        expect_plain_chinese(action_failure_words(*c.failure), c);
        expect_plain_chinese(start_up_failure_words(*c.failure), c);
    }
}

// What no action expects, even a throw of no exception type, ends that
// action with a report and the teacher's words, never the program.
TEST(AnyFailure, EndsTheActionWithAReport)
{
    // Collects what both actions write to standard error.
    OutputCapture err(STDERR_FILENO);
    // run_action catches even an int throw; its report line names the action and, for a throw that
    // is not an exception, says a failure of no known type.
    run_action("jiafen", nullptr, [] { throw 42; });
    run_action("zongcj", nullptr, [] { throw std::bad_alloc(); });
    EXPECT_EQ(err.text().toStdString(), "jiafen: a failure of no known type\nzongcj: std::bad_alloc\n");
}

} // namespace
