// The names reader on .xlsx workbooks as the spreadsheet programs write
// them beyond the common case: hidden sheets, rows and cells without their
// references, phonetic guides, and long text used in many cells.
#include "child_read.h"
#include "names_reader.h"
#include "qstring_print.h"
#include "support.h"
#include "xlsx_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using names::NamesRead;
using names_testing::sheet_head;
using names_testing::sheet_tail;
using names_testing::strings_head;
using testing_support::TempDir;

namespace {

std::string inline_cell(const std::string& text, const std::string& reference = {})
{
    const std::string r = reference.empty() ? "" : R"( r=")" + reference + '"';
    return "<c" + r + R"( t="inlineStr"><is><t>)" + text + "</t></is></c>";
}

// A sheet of one column, a cell a row from row 1.
std::string column_sheet(const std::vector<std::string>& cells)
{
    std::string sheet = sheet_head;
    for (std::size_t i = 0; i < cells.size(); ++i)
        sheet += R"(<row r=")" + std::to_string(i + 1) + R"(">)" + inline_cell(cells[i]) + "</row>";
    return sheet + sheet_tail;
}

NamesRead read_workbook(const TempDir& dir, const names_testing::Parts& parts)
{
    names_testing::write_xlsx(dir.file("名单.xlsx"), parts);
    return names::read_names_file(QString::fromStdString(dir.file("名单.xlsx")), false, "名单.xlsx");
}

const std::string no_strings = strings_head + "</sst>";

} // namespace

// A workbook may keep last year's list in a hidden sheet before this
// year's; the teacher sees only the visible one.
TEST(NamesFromWorkbooks, TakeTheFirstVisibleSheet)
{
    const std::string old_list = column_sheet({"姓名", "旧同学"});
    const std::string list = column_sheet({"姓名", "张三", "李四"});
    const QString taken = "，A 列（第 1 行的表头“姓名”），第 2 行到第 3 行，2 个名字，按拼音排序";
    const struct {
        const char* what;
        std::vector<names_testing::SheetPart> sheets;
        QStringList notes;
    } cases[] = {
        {"a hidden sheet first",
         {{"旧名单", "hidden", old_list}, {"名单", "", list}},
         {"名单.xlsx: 工作表“名单”" + taken, "名单.xlsx: 只读了第一个没有隐藏的工作表“名单”，其余 1 个工作表没有读（其中 1 个是隐藏的）"}},
        {"a very hidden sheet first, a hidden one after",
         {{"旧名单", "veryHidden", old_list}, {"名单", "", list}, {"备用", "hidden", old_list}},
         {"名单.xlsx: 工作表“名单”" + taken, "名单.xlsx: 只读了第一个没有隐藏的工作表“名单”，其余 2 个工作表没有读（其中 2 个是隐藏的）"}},
        {"a visible sheet first, said so",
         {{"名单", "visible", list}, {"旧名单", "hidden", old_list}},
         {"名单.xlsx: 工作表“名单”" + taken, "名单.xlsx: 只读了第一个工作表“名单”，其余 1 个工作表没有读（其中 1 个是隐藏的）"}},
        {"two visible sheets", {{"名单", "", list}, {"旧名单", "", old_list}},
         {"名单.xlsx: 工作表“名单”" + taken, "名单.xlsx: 只读了第一个工作表“名单”，其余 1 个工作表没有读"}},
        {"every sheet hidden", {{"名单", "hidden", list}, {"旧名单", "hidden", old_list}},
         {"名单.xlsx: 工作表“名单”" + taken, "名单.xlsx: 表格里的工作表都是隐藏的，读了第一个工作表“名单”"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NamesRead read = read_workbook(dir, names_testing::workbook_of(c.sheets, no_strings));
        EXPECT_EQ(read.names, (QStringList{"李四", "张三"}));
        EXPECT_EQ(read.notes, c.notes);
        EXPECT_EQ(read.faults, QStringList{});
    }
}

// Excel leaves out a row's or cell's reference now and then, other writers
// always: such rows and cells count on from the one before.
TEST(NamesFromWorkbooks, PlaceRowsAndCellsWithoutReferencesByPosition)
{
    const std::string header = inline_cell("学号") + inline_cell("姓名");
    const std::string zhang = "<c><v>1</v></c>" + inline_cell("张三");
    const std::string li = "<c><v>2</v></c>" + inline_cell("李四");
    const struct {
        const char* what;
        std::string rows;
        QString taken;
    } cases[] = {
        {"no references at all", "<row>" + header + "</row><row>" + zhang + "</row><row>" + li + "</row>",
         "B 列（第 1 行的表头“姓名”），第 2 行到第 3 行"},
        {"rows with references, cells without",
         R"(<row r="3">)" + header + R"(</row><row r="5">)" + zhang + R"(</row><row r="7">)" + li + "</row>",
         "B 列（第 3 行的表头“姓名”），第 4 行到第 7 行"},
        {"rows without references after one with", R"(<row r="4">)" + header + "</row><row>" + zhang + "</row><row>" + li + "</row>",
         "B 列（第 4 行的表头“姓名”），第 5 行到第 6 行"},
        {"cells with references in rows without",
         "<row>" + inline_cell("姓名", "C2") + "</row><row>" + inline_cell("张三", "C5") + "</row><row>" + inline_cell("李四", "C9") + "</row>",
         "C 列（第 2 行的表头“姓名”），第 3 行到第 9 行"},
        {"a cell without its reference after one with",
         R"(<row r="1"><c r="C1"><v>7</v></c>)" + inline_cell("姓名") + R"(</row><row r="2"><c r="C2"><v>8</v></c>)" + inline_cell("张三")
             + R"(</row><row r="3"><c r="C3"><v>9</v></c>)" + inline_cell("李四") + "</row>",
         "D 列（第 1 行的表头“姓名”），第 2 行到第 3 行"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NamesRead read = read_workbook(dir, names_testing::workbook_with(sheet_head + c.rows + sheet_tail, no_strings));
        EXPECT_EQ(read.names, (QStringList{"李四", "张三"}));
        EXPECT_EQ(read.notes, QStringList{"名单.xlsx: 工作表“名单”，" + c.taken + "，2 个名字，按拼音排序"});
        EXPECT_EQ(read.faults, QStringList{});
    }
}

// WPS and Excel keep the pinyin they guessed for Chinese text beside it, in
// <rPh>; the name is only the text itself, whether in one run or several.
TEST(NamesFromWorkbooks, ReadTextWithoutItsPhoneticGuide)
{
    const std::string strings = strings_head + "<si><t>姓名</t></si>"
                                R"(<si><t>张三</t><rPh sb="0" eb="2"><t>zhangsan</t></rPh><phoneticPr fontId="1" type="noConversion"/></si>)"
                                R"(<si><r><t>李</t></r><r><rPr><b/></rPr><t>四</t></r><rPh sb="0" eb="1"><t>li</t></rPh>)"
                                R"(<rPh sb="1" eb="2"><t>si</t></rPh></si></sst>)";
    const std::string sheet = sheet_head + R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="A2" t="s"><v>1</v></c></row>)"
                              R"(<row r="3"><c r="A3" t="s"><v>2</v></c></row>)"
                              R"(<row r="4"><c r="A4" t="inlineStr"><is><t>王五</t><rPh sb="0" eb="2"><t>wangwu</t></rPh></is></c></row>)"
                              + sheet_tail;
    TempDir dir;
    const NamesRead read = read_workbook(dir, names_testing::workbook_with(sheet, strings));
    EXPECT_EQ(read.names, (QStringList{"李四", "王五", "张三"}));
    EXPECT_EQ(read.faults, QStringList{});
}

namespace {

// A text of `length` UTF-16 units: 张 and 三 with one space between.
std::string long_name(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length / 2; ++i)
        text += "张";
    text += ' ';
    for (std::size_t i = length / 2 + 1; i < length; ++i)
        text += "三";
    return text;
}

#ifndef _WIN32
// The header 姓名, then `rows` rows that each use the one shared string.
names_testing::Parts one_string_in_rows(const std::string& text, int rows)
{
    std::string sheet = sheet_head + R"(<row r="1">)" + inline_cell("姓名", "A1") + "</row>";
    for (int row = 2; row <= rows + 1; ++row) {
        const std::string n = std::to_string(row);
        sheet += R"(<row r=")" + n + R"("><c r="A)" + n + R"(" t="s"><v>0</v></c></row>)";
    }
    return names_testing::workbook_with(sheet + sheet_tail, strings_head + "<si><t>" + text + "</t></si></sst>");
}
#endif

} // namespace

// Read in a child whose peak memory Linux reports.
#ifndef _WIN32
// A file of a few kilobytes can use one shared string of megabytes in
// thousands of cells: every use counts against the text a table may hold,
// and a fault says how long a cell is rather than quoting it.
TEST(NamesFromWorkbooks, CountAStringAtEveryUseInBoundedMemory)
{
    const std::string two_million = long_name(2000000);
    const QString too_much = "名单.xlsx: 表格里的文字太多（所有格子加起来超过 8388608 个字），不像是一个班级的名单";
    QStringList four_long;
    for (int row = 2; row <= 5; ++row)
        four_long << QString("名单.xlsx:第 %1 行: 这一格有 2000000 个字，不像是一个名字（名字最多 64 个字）").arg(row);
    const struct {
        const char* what;
        int rows;
        QStringList faults;
    } cases[] = {
        {"four uses, within the text a table may hold", 4, four_long},
        {"two hundred uses", 200, {too_much}},
        {"a use in every row a table may have", 19990, {too_much}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        names_testing::write_xlsx(dir.file("名单.xlsx"), one_string_in_rows(two_million, c.rows));
        const long own = names_testing::own_peak_kib();
        const names_testing::ChildRead run = names_testing::read_in_child(dir.file("名单.xlsx"), "名单.xlsx");
        EXPECT_EQ(run.faults, c.faults);
        EXPECT_LT(run.peak_kib - own, names_testing::memory_bound_kib) << run.peak_kib << " KiB against " << own;
    }
}
#endif

// Faults and notes quote at most 32 characters of a cell, and a name too
// long to be one is said to be that first, whatever else is wrong with it.
TEST(NamesFromWorkbooks, QuoteNoMoreOfACellThanAFewDozenCharacters)
{
    const std::string forty = long_name(40);
    const QString forty_cut = QString::fromStdString(forty).left(32) + "……";
    const std::string digits(100, '7');
    const std::string title(1000, 'T');
    const struct {
        const char* what;
        std::vector<std::string> cells;
        QStringList faults;
        QStringList later_notes;
    } cases[] = {
        {"a name of 65 characters with a blank", {"姓名", long_name(65)},
         {"名单.xlsx:第 2 行: 这一格有 65 个字，不像是一个名字（名字最多 64 个字）"}, {}},
        {"a name of 40 characters with a blank", {"姓名", forty},
         {"名单.xlsx:第 2 行: 名字“" + forty_cut + "”中间有空白，程序会把它当成两个名字；请删去空白，或把两个名字分成两行"}, {}},
        {"a name of 40 characters twice", {"姓名", "张" + std::string(39, 'x'), "张" + std::string(39, 'x')},
         {"名单.xlsx:第 3 行: “张" + QString(31, 'x') + "……”已在第 2 行出现"}, {}},
        {"a number of 100 digits", {"姓名", digits},
         {"名单.xlsx:第 2 行: 这一格是数字“" + QString(32, '7') + "……”，不是名字"}, {}},
        {"a title of 1000 characters", {title, "姓名", digits.substr(0, 3)},
         {"名单.xlsx:第 3 行: 这一格是数字“777”，不是名字"},
         {"名单.xlsx:第 1 行: “" + QString(32, 'T') + "……”在名字上面，是标题，不算名字"}},
        {"a total of 1000 characters below the names", {"姓名", "张三", "合计" + std::string(998, 'x')}, {},
         {"名单.xlsx:第 3 行: “合计" + QString(30, 'x') + "……”在名字下面，是名单末尾的合计、签名或备注，不算名字"}},
        {"a remark of 1000 characters among the names", {"姓名", "备注" + std::string(998, 'x'), "张三"},
         {"名单.xlsx:第 2 行: 这一格“备注" + QString(30, 'x') +
          "……”像是合计、签名或备注，不像名字（名字里没有冒号，也不以“合计”“备注”这些词开头）；请改好这一格，或把它移到名单下面"},
         {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NamesRead read = read_workbook(dir, names_testing::workbook_with(column_sheet(c.cells), no_strings));
        EXPECT_EQ(read.faults, c.faults);
        EXPECT_EQ(read.notes.mid(1), c.later_notes);
    }
}
