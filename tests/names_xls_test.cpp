// The names reader on .xls workbooks: the first visible sheet is read, as
// the spreadsheet programs show it. LibreOffice's class.xls holds two
// sheets, 三年级二班 and 其他班; their states are set here in its sheet
// records (BOUNDSHEET, 0x0085: the fifth byte of the data).
#include "names_reader.h"
#include "qstring_print.h"
#include "support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

// The offsets of the state bytes of the two sheet records, which follow
// each other in the workbook's globals.
std::vector<std::size_t> sheet_states(const std::string& xls)
{
    std::vector<std::size_t> states;
    const std::size_t first = xls.find(std::string("\x85\x00\x12\x00", 4));
    if (first == std::string::npos)
        return states;
    const std::size_t second = first + 4 + 0x12;
    if (xls.compare(second, 2, std::string("\x85\x00", 2)) != 0)
        return states;
    return {first + 8, second + 8};
}

} // namespace

TEST(NamesFromXlsWorkbooks, TakeTheFirstVisibleSheet)
{
    const std::string good = testing_support::read_all(NAMES_FIXTURES "/class.xls");
    const std::vector<std::size_t> states = sheet_states(good);
    ASSERT_EQ(states.size(), 2u);
    const QString other = "名单.xls: 工作表“其他班”，A 列（第 1 行的表头“姓名”），第 2 行到第 2 行，1 个名字，按拼音排序";
    const QString own = "名单.xls: 工作表“三年级二班”，B 列（第 2 行的表头“姓名”），第 3 行到第 10 行，6 个名字，按拼音排序";
    const QString title = "名单.xls:第 1 行: “三年级二班名单”在名字上面，是标题，不算名字";
    const struct {
        const char* what;
        char first;
        char second;
        QStringList notes;
    } cases[] = {
        {"the first hidden", 1, 0, {other, "名单.xls: 只读了第一个没有隐藏的工作表“其他班”，其余 1 个工作表没有读（其中 1 个是隐藏的）"}},
        {"the first very hidden", 2, 0, {other, "名单.xls: 只读了第一个没有隐藏的工作表“其他班”，其余 1 个工作表没有读（其中 1 个是隐藏的）"}},
        {"the second hidden", 0, 1, {own, title, "名单.xls: 只读了第一个工作表“三年级二班”，其余 1 个工作表没有读（其中 1 个是隐藏的）"}},
        {"both hidden", 1, 1, {own, title, "名单.xls: 表格里的工作表都是隐藏的，读了第一个工作表“三年级二班”"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string xls = good;
        xls[states[0]] = c.first;
        xls[states[1]] = c.second;
        testing_support::write_all(dir.file("名单.xls"), xls);
        const names::NamesRead read = names::read_names_file(QString::fromStdString(dir.file("名单.xls")), false, "名单.xls");
        EXPECT_EQ(read.notes, c.notes);
        EXPECT_EQ(read.faults, QStringList{});
    }
}
