// The names columns of a table: a list printed in two halves, the rows of
// totals and signatures below a list, a tab-separated text file as Excel
// saves "Unicode 文本", the choice of the one text column, and the .csv
// reader's limit of rows.
#include "name_column.h"
#include "names_reader.h"
#include "support.h"

#include <QStringEncoder>

#include "encoded_text.h"

#include <gtest/gtest.h>

#include <string>

using names::NamesRead;
using testing_support::TempDir;
using testing_support::write_all;

// Lets gtest show a failing QString as quoted UTF-8 text instead of as raw bytes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Writes the content under the given name and reads it back. The bare name is passed as the label,
// which is why every expected note and fault begins with "名单.csv:" rather than with the temporary
// path.
NamesRead read_written(const TempDir& dir, const std::string& name, const QByteArray& content, bool keep_order)
{
    write_all(dir.file(name), content.toStdString());
    return names::read_names_file(QString::fromStdString(dir.file(name)), keep_order, QString::fromStdString(name));
}

// Prepends FF FE, the little-endian byte order mark, to the UTF-16 LE bytes of the text, as Excel
// does for "Unicode text". The reader's note then names UTF-16 LE with BOM.
QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return "\xFF\xFE" + QByteArray(encoder.encode(text));
}

// The tail of the note given to each line below the list that is taken as a total, signature or
// remark instead of a name.
const QString after = "在名字下面，是名单末尾的合计、签名或备注，不算名字";

// Builds the fault for a label found among the names. The place word, "这一格" for a cell or "这一行"
// for a text line, is used twice: before the quoted text and again in the request to fix it.
QString within(const QString& here, const QString& text)
{
    return here + "“" + text + "”像是合计、签名或备注，不像名字（名字里没有冒号，也不以“合计”“备注”这些词开头）；请改好" + here
           + "，或把它移到名单下面";
}

// One file and everything the reader must return for it. Notes and faults are compared as whole
// lists, so an extra, missing or reordered message fails the case.
struct Case {
    const char* what;
    std::string file;
    QByteArray content;
    QStringList names;   // in the file's order
    QStringList notes;
    QStringList faults;
};

} // namespace

TEST(NamesColumns, ReadEveryNamesColumnAndLeaveOutWhatFollowsTheList)
{
    // Two "姓名" headers in columns B and D mean the left half is read first. In the first case that
    // gives 张三, 李四, 王五 and then 赵六, 孙七, 周八.
    const QString halves = "B 列、D 列（第 1 行的 2 个表头“姓名”：名单分成 2 栏，先读左边的栏）";
    // In the "same name in both halves" case the left column is read first, so 李四 is met at row 3
    // of A. Column B's row 2 then repeats that name, and the fault cites row 2 against row 3.
    const Case cases[] = {
        {"a list in two halves", "名单.csv", "学号,姓名,学号,姓名\n1,张三,4,赵六\n2,李四,5,孙七\n3,王五,6,周八\n",
         {"张三", "李四", "王五", "赵六", "孙七", "周八"},
         {"名单.csv: 按 UTF-8 读取，" + halves + "，第 2 行到第 4 行，6 个名字，保持文件中的顺序"}, {}},
        {"the second half shorter, other headers", "名单.csv", "学号,姓名,,学号,名字\n1,张三,,3,王五\n2,李四\n",
         {"张三", "李四", "王五"},
         {"名单.csv: 按 UTF-8 读取，B 列、E 列（第 1 行的 2 个表头“姓名”、“名字”：名单分成 2 栏，先读左边的栏），第 2 行到第 3 行，"
          "3 个名字，保持文件中的顺序"},
         {}},
        {"the same name in both halves", "名单.csv", "姓名,姓名\n张三,李四\n李四,\n", {"张三", "李四"},
         {"名单.csv: 按 UTF-8 读取，A 列、B 列（第 1 行的 2 个表头“姓名”：名单分成 2 栏，先读左边的栏），第 2 行到第 3 行，"
          "2 个名字，保持文件中的顺序"},
         {"名单.csv:第 2 行: “李四”已在第 3 行出现"}},
        {"a total and a signature", "名单.csv", "姓名,身高\n张三,170\n李四,180\n合计,350\n\n班主任：刘老师\n日期:2025-3-1\n",
         {"张三", "李四"},
         {"名单.csv: 按 UTF-8 读取，A 列（第 1 行的表头“姓名”），第 2 行到第 3 行，2 个名字，保持文件中的顺序",
          "名单.csv:第 4 行: “合计 350”" + after, "名单.csv:第 6 行: “班主任：刘老师”" + after, "名单.csv:第 7 行: “日期:2025-3-1”" + after},
         {}},
        {"a total beside the numbers column", "名单.csv", "学号,姓名\n1,张三\n2,李四\n总计,2\n备注 转学一人\n", {"张三", "李四"},
         {"名单.csv: 按 UTF-8 读取，B 列（第 1 行的表头“姓名”），第 2 行到第 3 行，2 个名字，保持文件中的顺序",
          "名单.csv:第 4 行: “总计 2”" + after, "名单.csv:第 5 行: “备注 转学一人”" + after},
         {}},
        {"an average in the numbers column", "名单.csv", "学号,姓名,成绩\n1,张三,90\n平均,,90\n", {"张三"},
         {"名单.csv: 按 UTF-8 读取，B 列（第 1 行的表头“姓名”），第 2 行到第 2 行，1 个名字，保持文件中的顺序",
          "名单.csv:第 3 行: “平均 90”" + after},
         {}},
        // 平 is a surname: 平均 alone in the names column is a student.
        {"平均 as a name, 平均分 below", "名单.csv", "姓名,成绩\n张三,90\n平均,80\n平均分,85\n", {"张三", "平均"},
         {"名单.csv: 按 UTF-8 读取，A 列（第 1 行的表头“姓名”），第 2 行到第 3 行，2 个名字，保持文件中的顺序",
          "名单.csv:第 4 行: “平均分 85”" + after},
         {}},
        // Among the names a label is no end of the list: neither a name nor
        // left out.
        {"a label among the names", "名单.csv", "姓名\n合计\n张三\n备注：转学\n李四\n", {"张三", "李四"},
         {"名单.csv: 按 UTF-8 读取，A 列（第 1 行的表头“姓名”），第 2 行到第 5 行，2 个名字，保持文件中的顺序"},
         {"名单.csv:第 2 行: " + within("这一格", "合计"), "名单.csv:第 4 行: " + within("这一格", "备注：转学")}},
        {"a colon among the lines of a text list", "名单.txt", "张三：转学\n李四\n", {"李四"},
         {"名单.txt: 按 UTF-8 读取，1 个名字，保持文件中的顺序"}, {"名单.txt:1: " + within("这一行", "张三：转学")}},
        {"a signature below a text list", "名单.txt", "张三\n李四\n\n填表人：刘老师\n合计,2\n", {"张三", "李四"},
         {"名单.txt: 按 UTF-8 读取，2 个名字，保持文件中的顺序", "名单.txt:4: “填表人：刘老师”" + after, "名单.txt:5: “合计,2”" + after}, {}},
        {"平均 at the end of a text list", "名单.txt", "张三\n平均\n", {"张三", "平均"},
         {"名单.txt: 按 UTF-8 读取，2 个名字，保持文件中的顺序"}, {}},
        {"Excel's Unicode text", "名单.txt", utf16le("三年级二班名单\t\t\r\n学号\t姓名\t性别\r\n1\t张三\t男\r\n2\t\"李四\"\t女\r\n"),
         {"张三", "李四"},
         {"名单.txt: 按 UTF-16 LE（带 BOM）读取，是用制表符分开的表格，B 列（第 2 行的表头“姓名”），第 3 行到第 4 行，2 个名字，保持文件中的顺序",
          "名单.txt:第 1 行: “三年级二班名单”在名字上面，是标题，不算名字"},
         {}},
        {"a tab-separated list in halves", "名单.txt", "姓名\t姓名\n张三\t李四\n", {"张三", "李四"},
         {"名单.txt: 按 UTF-8 读取，是用制表符分开的表格，A 列、B 列（第 1 行的 2 个表头“姓名”：名单分成 2 栏，先读左边的栏），"
          "第 2 行到第 2 行，2 个名字，保持文件中的顺序"},
         {}},
        {"tabs without a names header stay faults", "名单.txt", "学号\t性别\n1\t男\n", {}, {"名单.txt: 按 UTF-8 读取，0 个名字，保持文件中的顺序"},
         {"名单.txt:1: 这一行像是表格的一行（含有逗号、顿号或制表符）；名单文件每行只写一个名字，请只保留姓名那一列",
          "名单.txt:2: 这一行像是表格的一行（含有逗号、顿号或制表符）；名单文件每行只写一个名字，请只保留姓名那一列"}},
        // 谢平 in GBK is valid UTF-8; the file is GBK all the same.
        {"a GBK .csv file", "名单.csv", encoded_text("GB18030", QStringLiteral("学号,姓名\n1,王芳\n2,谢平\n3,李娜\n")),
         {"王芳", "谢平", "李娜"},
         {"名单.csv: 按 GB18030/GBK 读取，B 列（第 1 行的表头“姓名”），第 2 行到第 4 行，3 个名字，保持文件中的顺序"}, {}},
        // Half of the second column is text: not a column of text.
        {"no header, the second column half text", "名单.csv", "张三,1\n李四,男\n", {"张三", "李四"},
         {"名单.csv: 按 UTF-8 读取，A 列，第 1 行到第 2 行，2 个名字，保持文件中的顺序"}, {}},
    };
    // All cases share one directory, and each case writes its file just before reading it.
    TempDir dir;
    for (const Case& c : cases) {
        // Adds the case's description to every failure reported in this iteration.
        SCOPED_TRACE(c.what);
        const NamesRead read = read_written(dir, c.file, c.content, true);
        EXPECT_EQ(read.names, c.names);
        EXPECT_EQ(read.notes, c.notes);
        EXPECT_EQ(read.faults, c.faults);
    }
}

// A spreadsheet's sheet, number cells as such: the same columns and rows
// as a .csv file's.
TEST(NamesColumns, TakeBothHalvesOfASpreadsheet)
{
    // The cells come as row, column, text and a number flag, the way a spreadsheet reader hands
    // them over, so no text needs parsing.
    names::Sheet sheet;
    sheet.how_read = "工作表“名单”";
    // Rows and columns count from 1: row 2, column 2 is reported as "第 2 行" and "B 列".
    const auto cell = [&sheet](int row, int column, const char* text, bool number) { sheet.cells.push_back({row, column, text, number}); };
    cell(1, 1, "三年级二班", false);
    cell(2, 1, "学号", false), cell(2, 2, "姓名", false), cell(2, 3, "学号", false), cell(2, 4, "姓名", false);
    cell(3, 1, "1", true), cell(3, 2, "张三", false), cell(3, 3, "3", true), cell(3, 4, "王五", false);
    // The number 18 where column D expects a name is a fault, not a name. It does not end the
    // list, since row 4's 李四 in column B is still read.
    cell(4, 1, "2", true), cell(4, 2, "李四", false), cell(4, 3, "4", true), cell(4, 4, "18", true);
    // 合计 in the numbers column ends the list. It becomes a note carrying its total, and the list's
    // rows run from 3 to 4.
    cell(5, 1, "合计", false), cell(5, 2, "4", true);
    const NamesRead read = names::names_from_sheet("名单.xlsx", sheet, true);
    EXPECT_EQ(read.names, (QStringList{"张三", "李四", "王五"}));
    EXPECT_EQ(read.faults, QStringList{"名单.xlsx:第 4 行: 这一格是数字“18”，不是名字"});
    EXPECT_EQ(read.notes, (QStringList{"名单.xlsx: 工作表“名单”，B 列、D 列（第 2 行的 2 个表头“姓名”：名单分成 2 栏，先读左边的栏），"
                                       "第 3 行到第 4 行，3 个名字，保持文件中的顺序",
                                       "名单.xlsx:第 1 行: “三年级二班”在名字上面，是标题，不算名字",
                                       "名单.xlsx:第 5 行: “合计 4”" + after}));
}

// The refusal message covers all three limits at once: rows, columns and cells.
TEST(NamesColumns, ACsvFileHoldsAtMostTwentyThousandRows)
{
    const QString too_large = "名单.csv: 表格太大（超过 20000 行、1000 列或 200000 格），不像是一个班级的名单";
    const struct {
        int rows;
        QStringList names;
        QStringList faults;
    } cases[] = {
        {20000, {"张三"}, {}},
        {20001, {}, {too_large}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // The header, one name, then rows of a number only.
        const QByteArray content = "姓名,学号\n张三,1\n" + QByteArray(",1\n").repeated(c.rows - 2);
        const NamesRead read = read_written(dir, "名单.csv", content, true);
        EXPECT_EQ(read.names, c.names);
        EXPECT_EQ(read.faults, c.faults);
    }
}
