// `chengzhang --export FILE` as a script runs it: no display, no platform
// named, zsm1.pkl in the current folder. Every export is read back by
// other tools, openpyxl and Python's csv module (tests/read_sheet.py): the
// value and type of every cell, the frozen header and the page set-up.
#include "roster.h"
#include "export_run.h"
#include "score_file.h"
#include "sheet_readback.h"
#include "support.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace sheet_testing;
using namespace export_testing;
using namespace testing_support;

namespace {

struct Entry {
    std::u32string name;
    mpz_class score;
    int rank;
};

struct Case {
    const char* title;
    std::vector<Entry> entries;
};

std::u32string numbered(const std::u32string& stem, std::size_t i)
{
    std::u32string name = stem;
    for (const char d : std::to_string(i))
        name += char32_t(d);
    return name;
}

// Scores falling by one every `tie` names: each group of `tie` shares the
// rank of its first place.
std::vector<Entry> falling(std::size_t n, std::size_t tie)
{
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < n; ++i)
        entries.push_back({numbered(U"艾明轩", i), mpz_class(100) - long(i / tie), int(i / tie * tie + 1)});
    return entries;
}

const mpz_class two_to_53 = mpz_class(1) << 53;

std::vector<Case> cases()
{
    return {
        {"OneName", {{U"张三", 5, 1}}},
        {"FortyTwoNames", falling(42, 2)},
        {"TenThousandNames", falling(10000, 3)},
        {"TiesShareARank", {{U"甲", 10, 1}, {U"乙", 8, 2}, {U"丙", 8, 2}, {U"丁", 5, 4}, {U"戊", 5, 4}}},
        {"LargeScores",
         {{U"大", mpz_class("123456789012345678901234567890"), 1},
          {U"负大", mpz_class("-123456789012345678901234567890"), 5},
          {U"二的五十三次方", two_to_53, 3},
          {U"再加一", two_to_53 + 1, 2},
          {U"负的", -two_to_53, 4}}},
        {"NegativeScore", {{U"王五", -3, 2}, {U"赵六", 0, 1}}},
        {"FormulaLikeNames",
         {{U"=1+1", 4, 1}, {U"+5", 3, 2}, {U"-3", 2, 3}, {U"@SUM(A1)", 1, 4}, {U"\t制表", 0, 5}, {U"\r回车", -1, 6},
          {U"=HYPERLINK(\"http://x\")", -2, 7}}},
        {"QuotesCommasAndLineBreaks",
         {{U"王\"小\"明", 1, 1}, {U"李,四", 1, 1}, {U"赵\n五", 1, 1}, {U"钱\r\n六", 1, 1}, {U" 空格 ", 1, 1}}},
        {"EscapeFormsAndControlCharacters", {{U"_x0041_名", 2, 1}, {U"a\x01" U"b", 1, 2}, {U"_x005F_", 0, 3}}},
        {"EmptyTable", {}},
    };
}

scores::ScoreTable table_of(const std::vector<Entry>& entries)
{
    scores::ScoreTable table;
    for (const Entry& e : entries)
        table.set(e.name, e.score);
    return table;
}

QString text_of(const std::u32string& name)
{
    return QString::fromUcs4(name.data(), qsizetype(name.size()));
}

QString decimal(const mpz_class& score)
{
    return QString::fromStdString(score.get_str());
}

bool fits_a_double(const mpz_class& score)
{
    return abs(score) <= two_to_53;
}

QString expected_title()
{
    return QString::fromUtf8(scores::school) + QStringLiteral(" 成长记录");
}

QString expected_date()
{
    const QDate today = QDate::currentDate();
    return QStringLiteral("导出日期：%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day());
}

QJsonArray expected_xlsx_rows(const std::vector<Entry>& entries)
{
    QJsonArray rows{QJsonArray{text_cell(expected_title()), empty_cell(), empty_cell(), empty_cell()},
                    QJsonArray{text_cell(expected_date()), empty_cell(), empty_cell(), empty_cell()},
                    QJsonArray{text_cell("序号"), text_cell("姓名"), text_cell("分数"), text_cell("名次")}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        rows.append(QJsonArray{number_cell(double(i + 1)), text_cell(text_of(e.name)),
                               fits_a_double(e.score) ? number_cell(e.score.get_d()) : text_cell(decimal(e.score)),
                               number_cell(e.rank)});
    }
    return rows;
}

// The usual guard against a name that a spreadsheet would run as a formula.
QString guarded(const QString& name)
{
    return !name.isEmpty() && QStringLiteral("=+-@\t\r").contains(name.front()) ? "'" + name : name;
}

QJsonArray expected_csv_rows(const std::vector<Entry>& entries)
{
    QJsonArray rows{QJsonArray{"序号", "姓名", "分数", "名次"}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        rows.append(QJsonArray{QString::number(i + 1), guarded(text_of(e.name)), decimal(e.score),
                               QString::number(e.rank)});
    }
    return rows;
}

// A folder with the score file of `entries`, dated back so that a rewrite
// would show in its time.
struct ScoreFolder {
    TempDir dir;
    explicit ScoreFolder(const std::vector<Entry>& entries)
    {
        scores::write_score_file(table_of(entries), dir.file("zsm1.pkl"));
        date_back(dir.file("zsm1.pkl"), 10);
    }
};

struct FileState {
    std::string bytes;
    timespec modified{};
};

FileState state_of(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {read_all(path), st.st_mtim};
}

bool operator==(const FileState& a, const FileState& b)
{
    return a.bytes == b.bytes && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

class ExportReadBack : public testing::TestWithParam<Case> {};

TEST_P(ExportReadBack, XlsxHoldsEveryCellWithItsType)
{
    const ScoreFolder folder(GetParam().entries);
    const Outcome run = export_in(folder.dir.path(), "成绩.xlsx");
    ASSERT_TRUE(run.finished && run.status == 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const QJsonObject sheet = read_back(folder.dir.file("成绩.xlsx"));
    EXPECT_EQ(sheet["sheets"].toArray(), (QJsonArray{"成绩", "明细", "每周"}));
    EXPECT_EQ(first_row_difference(sheet["rows"].toArray(), expected_xlsx_rows(GetParam().entries)), "");
}

TEST_P(ExportReadBack, CsvHoldsEveryFieldAfterTheByteOrderMark)
{
    const ScoreFolder folder(GetParam().entries);
    const Outcome run = export_in(folder.dir.path(), "成绩.csv");
    ASSERT_TRUE(run.finished && run.status == 0) << run.err;
    const QJsonObject sheet = read_back(folder.dir.file("成绩.csv"));
    EXPECT_TRUE(sheet["bom"].toBool());
    EXPECT_TRUE(sheet["crlf"].toBool());
    EXPECT_EQ(first_row_difference(sheet["rows"].toArray(), expected_csv_rows(GetParam().entries)), "");
}

INSTANTIATE_TEST_SUITE_P(Tables, ExportReadBack, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.title); });

TEST(ExportCommand, XlsxFreezesTheHeaderAndPrintsOnA4Upright)
{
    const ScoreFolder folder({{U"欧阳明轩欧阳明轩欧阳", 5, 1}});
    ASSERT_EQ(export_in(folder.dir.path(), "成绩.xlsx").status, 0);
    const QJsonObject sheet = read_back(folder.dir.file("成绩.xlsx"));
    EXPECT_EQ(sheet["freeze"].toString(), "A4");
    EXPECT_EQ(sheet["header_bold"].toArray(), (QJsonArray{true, true, true, true}));
    EXPECT_EQ(sheet["paper"].toInt(), 9);
    EXPECT_EQ(sheet["orientation"].toString(), "portrait");
    EXPECT_TRUE(sheet["fit_to_page"].toBool());
    EXPECT_EQ(sheet["fit_to_width"].toInt(), 1);
    EXPECT_EQ(sheet["fit_to_height"].toInt(-1), 0);
    // Ten Han characters take twenty columns' room.
    EXPECT_GE(sheet["widths"].toObject()["B"].toDouble(), 20.0);
}

TEST(ExportCommand, CsvQuotesAsTheRfcAsks)
{
    const ScoreFolder folder({{U"王\"小\"明", 2, 1}, {U"李,四", -3, 2}, {U"赵\n五", -3, 2}, {U"-1", -3, 2}});
    ASSERT_EQ(export_in(folder.dir.path(), "a.csv").status, 0);
    EXPECT_EQ(read_all(folder.dir.file("a.csv")),
              "\xEF\xBB\xBF序号,姓名,分数,名次\r\n1,\"王\"\"小\"\"明\",2,1\r\n2,\"李,四\",-3,2\r\n3,\"赵\n五\",-3,2\r\n"
              "4,'-1,-3,2\r\n");
}

TEST(ExportCommand, ReplacesAFileOfThatName)
{
    const ScoreFolder folder({{U"张三", 5, 1}});
    write_all(folder.dir.file("a.csv"), "old");
    ASSERT_EQ(export_in(folder.dir.path(), "a.csv").status, 0);
    EXPECT_EQ(read_all(folder.dir.file("a.csv")), "\xEF\xBB\xBF序号,姓名,分数,名次\r\n1,张三,5,1\r\n");
    EXPECT_EQ(entries_of(folder.dir.path()), (std::vector<std::string>{"a.csv", "zsm1.pkl"}));
}

// Names as long as the folder takes (255 bytes) are written, new and over
// an old file alike, with nothing left beside them.
TEST(ExportCommand, TakesTheLongestNames)
{
    std::string han;
    while (han.size() + 3 <= 250)
        han += "长";
    // The first student's name: a CSV's second row; a workbook's fourth, under
    // its title, date and header, each cell [value, type].
    const auto first_name = [](const QJsonObject& sheet, bool workbook) {
        const QJsonValue cell = sheet["rows"].toArray()[workbook ? 3 : 1].toArray()[1];
        return (workbook ? cell.toArray()[0] : cell).toString().toStdString();
    };
    for (const std::string& name : {std::string(251, 'a') + ".csv", han + ".xlsx"}) {
        SCOPED_TRACE(name.size());
        const ScoreFolder folder({{U"张三", 5, 1}});
        std::vector<std::string> expected{name, "zsm1.pkl"};
        std::sort(expected.begin(), expected.end());
        for (int round = 0; round < 2; ++round) {
            const Outcome run = export_in(folder.dir.path(), name);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(first_name(read_back(folder.dir.file(name)), name.ends_with(".xlsx")), "张三");
            EXPECT_EQ(entries_of(folder.dir.path()), expected);
        }
    }
}

TEST(ExportCommand, TakesTheRosterWithoutAScoreFile)
{
    TempDir dir;
    const Outcome run = export_in(dir.path(), "a.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonArray rows = read_back(dir.file("a.csv"))["rows"].toArray();
    const std::vector<scores::Name> roster = scores::cut_roster(scores::join_roster());
    // Said on one line, with the folder, so that nobody takes the zeros for the class's scores.
    EXPECT_EQ(run.err, "注意：" + std::filesystem::canonical(dir.path()).string() + " 里没有成绩文件 zsm1.pkl，导出的是名单上的 " +
                           std::to_string(roster.size()) + " 人，每人 0 分。\n");
    ASSERT_EQ(rows.size(), qsizetype(roster.size()) + 1);
    EXPECT_EQ(rows[1].toArray()[1].toString(), text_of(roster.front()));
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"a.csv"});
}

// The export loads the sheets module alone: a tree holding the program and
// that module, without the chart module, exports; without the sheets
// module it says which file is missing.
TEST(ExportCommand, NeedsTheSheetsModuleAlone)
{
    const ScoreFolder folder(falling(6, 1));
    TempDir tree;
    const std::filesystem::path program = std::filesystem::path(tree.path()) / "bin" / "chengzhang";
    const std::filesystem::path modules = program.parent_path() / CHENGZHANG_MODULES_FROM_PROGRAM;
    std::filesystem::create_directories(modules);
    std::filesystem::copy_file(CHENGZHANG_PROGRAM, program);
    const ::Run copied{.as_nobody = false, .temporary_folder = {}, .program = program.string()};

    const Outcome missing = export_in(folder.dir.path(), "a.csv", copied);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("表格组件"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find(std::filesystem::weakly_canonical(modules).string()), std::string::npos) << missing.err;

    std::filesystem::copy_file(SHEETS_MODULE, modules / std::filesystem::path(SHEETS_MODULE).filename());
    // The header and six names; the workbook has its title and date above.
    for (const auto& [file, rows] : {std::pair{"a.csv", 7}, std::pair{"a.xlsx", 9}}) {
        const Outcome run = export_in(folder.dir.path(), file, copied);
        EXPECT_EQ(run.status, 0) << file << ": " << run.err;
        EXPECT_EQ(read_back(folder.dir.file(file))["rows"].toArray().size(), rows) << file;
    }
}

TEST(ExportCommand, LeavesTheScoreFileAsItWas)
{
    const ScoreFolder folder(falling(42, 1));
    const FileState before = state_of(folder.dir.file("zsm1.pkl"));
    EXPECT_EQ(export_in(folder.dir.path(), "a.xlsx").status, 0);
    EXPECT_EQ(export_in(folder.dir.path(), "a.csv").status, 0);
    EXPECT_EQ(export_in(folder.dir.path(), "missing/a.csv").status, 1);
    EXPECT_TRUE(state_of(folder.dir.file("zsm1.pkl")) == before);
}

TEST(ExportCommand, RefusesADamagedScoreFile)
{
    TempDir dir;
    write_all(dir.file("zsm1.pkl"), bytes("80 04 95 FF"));
    const FileState before = state_of(dir.file("zsm1.pkl"));
    const Outcome run = export_in(dir.path(), "a.xlsx");
    EXPECT_TRUE(run.finished && run.status == 1);
    EXPECT_EQ(run.err.rfind("没有导出表格：成绩文件已经损坏", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(state_of(dir.file("zsm1.pkl")) == before);
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"zsm1.pkl"});
}

// What a failure line says beyond the paths and file names it quotes (and
// the suffixes it asks for): the teacher reads no English. Longer quotes
// go first, so that a folder goes with the file in it.
std::string latin_beyond(std::string line, std::vector<std::string> quoted)
{
    std::sort(quoted.begin(), quoted.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& text : quoted)
        for (std::size_t at; !text.empty() && (at = line.find(text)) != std::string::npos;)
            line.erase(at, text.size());
    std::string latin;
    for (const char c : line)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            latin += c;
    return latin;
}

struct Refusal {
    const char* title;
    std::string target;
    std::string words;
    // A path the words name besides the target and its folder.
    std::string also_shown = {};
};

// Targets that cannot be written: one line of Chinese, exit 1, nothing left,
// a FIFO there or at a link's end stays a FIFO, and a score file at a
// link's end keeps its scores. Through a link, the words name where it led.
TEST(ExportCommand, RefusedTargetsLeaveNothing)
{
    const ScoreFolder folder({{U"张三", 5, 1}});
    write_all(folder.dir.file("plain"), "x");
    ASSERT_EQ(::mkdir(folder.dir.file("taken.xlsx").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(folder.dir.file("pipe.csv").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(folder.dir.file("pipe.xlsx").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("pipe.xlsx", folder.dir.file("link.xlsx").c_str()), 0);
    ASSERT_EQ(::symlink("zsm1.pkl", folder.dir.file("成绩.xlsx").c_str()), 0);
    ASSERT_EQ(::symlink(folder.dir.file("zsm1.pkl").c_str(), folder.dir.file("成绩.csv").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere/x.xlsx", folder.dir.file("dangling.xlsx").c_str()), 0);
    const std::string scores = folder.dir.file("zsm1.pkl");
    const std::string kept = read_all(scores);
    const std::vector<Refusal> refusals = {
        {"a FIFO", "pipe.csv", "pipe.csv 不是普通文件，请换一个文件名"},
        {"a link to a FIFO", "link.xlsx", "pipe.xlsx 不是普通文件，请换一个文件名", folder.dir.file("pipe.xlsx")},
        {"a link to the score file", "成绩.xlsx", "这个名字指向成绩文件 " + scores, scores},
        {"a link to the score file by its full path", "成绩.csv", "这个名字指向成绩文件 " + scores, scores},
        {"a link into a missing folder", "dangling.xlsx", "文件夹 " + folder.dir.file("nowhere") + " 不存在",
         folder.dir.file("nowhere")},
        {"under a file", "plain/a.xlsx", "不是一个文件夹"},
        {"a missing folder", "missing/a.csv", "不存在"},
        {"a name too long", std::string(300, 'a') + ".csv", "文件名太长"},
        {"a folder of that name", "taken.xlsx", "是一个文件夹"},
        {"another suffix", "a.txt", "文件名要以 .xlsx 或 .csv 结尾"},
    };
    const std::vector<std::string> before = entries_of(folder.dir.path());
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.title);
        const Outcome run = export_in(folder.dir.path(), r.target);
        EXPECT_TRUE(run.finished && run.status == 1);
        EXPECT_EQ(run.err.rfind("没有导出表格：", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(r.words), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        const std::string full = folder.dir.file(r.target);
        EXPECT_EQ(latin_beyond(run.err, {full, full.substr(0, full.rfind('/')), ".xlsx", ".csv", r.also_shown}), "")
            << run.err;
        EXPECT_EQ(entries_of(folder.dir.path()), before);
    }
    EXPECT_EQ(read_all(folder.dir.file("plain")), "x");
    EXPECT_EQ(read_all(scores), kept);
    for (const char* fifo : {"pipe.csv", "pipe.xlsx"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(folder.dir.file(fifo).c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << fifo;
    }
}

// In a sticky folder anyone may write to, a link that another user planted
// is not followed, as the system would not follow it: it cannot send the
// export onto a file of the user exporting. The user's own link there is.
TEST(ExportCommand, FollowsNoLinkAnotherUserPlantedInASharedFolder)
{
    if (::geteuid() != 0 || !nobody_can_run_the_program())
        GTEST_SKIP() << "needs root and a user nobody who can reach the build";
    const ScoreFolder folder({{U"张三", 5, 1}});
    ASSERT_EQ(::chmod(folder.dir.path().c_str(), 0755), 0);
    const std::string shared = folder.dir.file("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string victim = folder.dir.file("victim.csv");
    write_all(victim, "root's own");
    const std::string link = shared + "/成绩.csv";
    ASSERT_EQ(QProcess::execute("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "ln", "-s",
                                            QString::fromStdString(victim), QString::fromStdString(link)}),
              0);

    const Outcome planted = export_in(folder.dir.path(), "shared/成绩.csv");
    EXPECT_TRUE(planted.finished && planted.status == 1);
    EXPECT_NE(planted.err.find(link + " 是别的用户放在共用文件夹里的链接"), std::string::npos) << planted.err;
    EXPECT_EQ(read_all(victim), "root's own");
    EXPECT_EQ(entries_of(shared), std::vector<std::string>{"成绩.csv"});

    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    const Outcome own = export_in(folder.dir.path(), "shared/成绩.csv");
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(read_all(victim).rfind("\xEF\xBB\xBF", 0), 0u);
}

// The old file stays whole and no new file is left beside it.
TEST(ExportCommand, FullDiskKeepsTheOldFile)
{
    const ScoreFolder folder(falling(10000, 1));
    const std::string disk = folder.dir.file("disk");
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    write_all(disk + "/a.xlsx", "old");
    const Outcome run = export_in(folder.dir.path(), "disk/a.xlsx");
    const std::string kept = read_all(disk + "/a.xlsx");
    const std::vector<std::string> left = entries_of(disk);
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_TRUE(run.finished && run.status == 1);
    EXPECT_NE(run.err.find("磁盘已满"), std::string::npos) << run.err;
    EXPECT_EQ(latin_beyond(run.err, {disk}), "") << run.err;
    EXPECT_EQ(kept, "old");
    EXPECT_EQ(left, std::vector<std::string>{"a.xlsx"});
}

// The workbook takes shape on the target's disk: a full temporary folder
// of the system does not stop it, and nothing of it stays beside the target.
TEST(ExportCommand, FullTemporaryFolderStillExports)
{
    const ScoreFolder folder(falling(2000, 1));
    const std::string temporary = folder.dir.file("tmp");
    ASSERT_EQ(::mkdir(temporary.c_str(), 0755), 0);
    if (::mount("tmpfs", temporary.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const std::string filler = temporary + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
    const Outcome run = export_in(folder.dir.path(), "a.xlsx", {.as_nobody = false, .temporary_folder = temporary});
    const std::vector<std::string> left = entries_of(temporary);
    ::umount2(temporary.c_str(), MNT_DETACH);
    EXPECT_TRUE(run.finished && run.status == 0) << run.err;
    EXPECT_EQ(left, std::vector<std::string>{"filler"});
    EXPECT_EQ(entries_of(folder.dir.path()), (std::vector<std::string>{"a.xlsx", "tmp", "zsm1.pkl"}));
    EXPECT_EQ(read_back(folder.dir.file("a.xlsx"))["rows"].toArray().size(), 2003);
}

// Permission bits do not stop root: the folder refuses the user nobody.
TEST(ExportCommand, FolderWithoutTheRightToWrite)
{
    if (::geteuid() != 0 || !nobody_can_run_the_program())
        GTEST_SKIP() << "needs root, and a build tree that the user nobody can reach";
    const ScoreFolder folder({{U"张三", 5, 1}});
    ASSERT_EQ(::chmod(folder.dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.dir.file("zsm1.pkl").c_str(), 0644), 0);
    const Outcome run = export_in(folder.dir.path(), "a.xlsx", {.as_nobody = true, .temporary_folder = {}});
    EXPECT_TRUE(run.finished && run.status == 1);
    EXPECT_NE(run.err.find("没有权限在这个文件夹里写文件"), std::string::npos) << run.err;
    EXPECT_EQ(entries_of(folder.dir.path()), std::vector<std::string>{"zsm1.pkl"});
}

} // namespace
