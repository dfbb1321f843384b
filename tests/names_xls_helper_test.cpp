// The .xls helper as the names reader runs it: the helper of the build
// tree found and its answer read, and helpers that fail in every way a
// program can (no program, a signal, an exit code, a hang, garbage or an
// endless answer) each one clear fault.
#include "names_reader.h"
#include "qstring_print.h"
#include "support.h"
#include "xls_reader.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>

using testing_support::TempDir;

namespace {

// Advice that ends the faults blamed on the file itself (a signal, an exit code, a hang). Faults
// blamed on the helper's answer end instead by asking to reinstall.
const QString again = "；请在表格程序里打开它，另存为新的 .xlsx 文件再试";

// Points the reader at another helper while it lives.
class HelperInPlace {
public:
    // Saves the global names::xls_helper and points it at `path`. The destructor puts it back, so
    // a fake helper never outlives the scope that set it. Copying is deleted so the restore
    // happens only once.
    explicit HelperInPlace(const std::string& path) : kept_(names::xls_helper) { names::xls_helper = QString::fromStdString(path); }
    ~HelperInPlace() { names::xls_helper = kept_; }
    HelperInPlace(const HelperInPlace&) = delete;
    HelperInPlace& operator=(const HelperInPlace&) = delete;

private:
    QString kept_;
};

// Writes `script` as a shell script, makes it executable, and runs one names read with it as the
// helper. Every call reuses the same "helper" file in `dir`, so the cases must run one after
// another.
QStringList faults_with_helper(const TempDir& dir, const std::string& script)
{
    const std::string helper = dir.file("helper");
    testing_support::write_all(helper, "#!/bin/sh\n" + script + "\n");
    // This is EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in
    // functions that return void.
    EXPECT_EQ(::chmod(helper.c_str(), 0755), 0);
    const HelperInPlace in_place(helper);
    // The script ignores its arguments, so the answer depends on the script alone. Only the faults
    // are returned, each prefixed with the display name 名单.xls.
    return names::read_names_file(NAMES_FIXTURES "/class.xls", false, "名单.xls").faults;
}

} // namespace

TEST(XlsHelper, IsFoundInTheBuildTreeAndRead)
{
    // The default helper must be the build tree's helper with symlinks resolved, and it must be
    // executable. On failure the path is printed.
    EXPECT_EQ(names::default_xls_helper(), QFileInfo(XLS_HELPER_PROGRAM).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(names::default_xls_helper()).isExecutable()) << names::default_xls_helper().toStdString();
    const names::SheetRead read = names::read_xls_file(NAMES_FIXTURES "/class.xls");
    EXPECT_EQ(read.fault, QString());
    EXPECT_EQ(read.sheet.how_read, "工作表“三年级二班”");
}

TEST(XlsHelper, ThatFailsIsAClearFault)
{
    // The header line is 17 bytes and the sheet record is 19, so offset 17 is the first byte after
    // the header and 36 the first after both. "bytes after the end" reports 37, one past an end
    // marker at 36. "garbage" reports 0 because the header itself is wrong.
    const std::string magic = R"(printf 'chengzhang-xls 1\n)";
    const std::string sheet = R"(S\002\000\000\000\000\000\000\000\000\000\000\000\002\000\000\000AB)";
    const QString wrong = "名单.xls: 读取 .xls 表格的程序交回的内容有误（第 %1 个字节），请重新安装成长记录";
    const struct {
        const char* what;
        std::string script;
        QString fault;
    } cases[] = {
        {"killed by a signal", "kill -SEGV $$", "名单.xls: 读取这个 .xls 表格时出错（读取的程序被信号 11 终止），文件可能已损坏" + again},
        {"an exit code", "exit 3", "名单.xls: 读取这个 .xls 表格时出错（读取的程序的退出码是 3），文件可能已损坏" + again},
        {"garbage", "echo garbage", wrong.arg(0)},
        {"no end", magic + sheet + "'", wrong.arg(36)},
        {"a length beyond the answer", magic + sheet + R"(C\001\000\000\000\001\000\000\000\000\377\377\377\377')", wrong.arg(36)},
        {"a row beyond the table", magic + sheet + R"(C\377\377\000\000\001\000\000\000\000\001\000\000\000xE')", wrong.arg(36)},
        {"text that is not UTF-8", magic + sheet + R"(C\001\000\000\000\001\000\000\000\000\001\000\000\000\377E')", wrong.arg(36)},
        {"a cell before its sheet", magic + R"(C\001\000\000\000\001\000\000\000\000\001\000\000\000xE')", wrong.arg(17)},
        {"bytes after the end", magic + sheet + "Ex'", wrong.arg(37)},
        {"a sheet after the last", magic + R"(S\002\000\000\000\000\000\000\000\002\000\000\000\002\000\000\000ABE')", wrong.arg(17)},
        {"a fault of no kind", magic + R"(F\077\000\000\000\000\000E')", wrong.arg(17)},
        {"an endless answer", "exec yes", "名单.xls: 读取 .xls 表格的程序交回的内容超过 27 MB，请重新安装成长记录"},
        {"a hang", "exec sleep 1000", "名单.xls: 读取这个 .xls 表格超过 1 秒，文件可能已损坏" + again},
        {"a hang after closing its output", "exec >&-; exec sleep 1000", "名单.xls: 读取这个 .xls 表格超过 1 秒，文件可能已损坏" + again},
    };
    // A hang is killed when its time is up: a second here, not the twelve
    // a file on a slow stick may take.
    const int kept = std::exchange(names::xls_helper_seconds, 1);
    // Each case replaces the same helper file in this one folder.
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each broken helper must give exactly one fault, with nothing added.
        EXPECT_EQ(faults_with_helper(dir, c.script), QStringList{c.fault});
    }
    // EXPECT failures do not leave the test early, so this restore is always reached.
    names::xls_helper_seconds = kept;
}

TEST(XlsHelper, AnswerInFormIsRead)
{
    TempDir dir;
    // A printf format for the shell. %03o writes the row as an octal escape the shell's printf
    // turns back into a byte, so row 3 becomes \003. %s inserts the text.
    const std::string cell = R"(C\%03o\000\000\000\002\000\000\000\000\006\000\000\000%s)";
    const auto text_cell = [&](int row, const char* text) {
        // 128 bytes fit the format plus a six-byte UTF-8 text of two Han characters.
        char written[128];
        std::snprintf(written, sizeof written, cell.c_str(), row, text);
        return std::string(written);
    };
    const std::string script = R"(printf 'chengzhang-xls 1\nS\001\000\000\000\000\000\000\000\000\000\000\000\006\000\000\000名单)" + text_cell(1, "姓名")
                               + text_cell(2, "张三") + text_cell(3, "李四") + "E'";
    const std::string helper = dir.file("helper");
    testing_support::write_all(helper, "#!/bin/sh\n" + script + "\n");
    ASSERT_EQ(::chmod(helper.c_str(), 0755), 0);
    const HelperInPlace in_place(helper);
    const names::NamesRead read = names::read_names_file(NAMES_FIXTURES "/class.xls", false, "名单.xls");
    // Names come back sorted by pinyin, so 李四 precedes 张三.
    EXPECT_EQ(read.names, (QStringList{"李四", "张三"}));
    // The rows written as 1 to 3 come back as the same row numbers in the note.
    EXPECT_EQ(read.notes, QStringList{"名单.xls: 工作表“名单”，B 列（第 1 行的表头“姓名”），第 2 行到第 3 行，2 个名字，按拼音排序"});
    EXPECT_EQ(read.faults, QStringList{});
}

TEST(XlsHelper, ThatIsMissingIsAClearFault)
{
    TempDir dir;
    // Nothing exists at "none", so starting the helper fails. The fault names the full path and
    // the system's reason.
    const HelperInPlace in_place(dir.file("none"));
    EXPECT_EQ(names::read_names_file(NAMES_FIXTURES "/class.xls", false, "名单.xls").faults,
              QStringList{"名单.xls: 无法启动读取 .xls 表格的程序“" + QString::fromStdString(dir.file("none"))
                          + "”：文件或文件夹不存在；请重新安装成长记录"});
}
