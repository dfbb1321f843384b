// The names reader's text part: a names file in its encodings, the faults
// of a bad one with their lines, the header and the pinyin order with the
// surnames read as surnames.
#include "names_text.h"
#include "support.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>

#include "encoded_text.h"

#include "system_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

using names::NamesRead;
using names::read_names_text;

// Shows a QString in gtest's failure messages as quoted UTF-8.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The bytes as written, with no conversion; QByteArray(const char*) stops at the first NUL, which
// is why the broken UTF-16 case gives its length.
QByteArray utf8(const char* text)
{
    return QByteArray(text);
}

QByteArray encoded(const char* codec, const QString& text)
{
    return encoded_text(codec, text);
}

// One name per line, read without keep_order, gives the reader's pinyin order; a name that turned
// into a fault would be missing and fail the comparison.
QStringList sorted(const QStringList& names)
{
    QByteArray bytes;
    for (const QString& name : names)
        bytes += name.toUtf8() + '\n';
    return read_names_text("名单.txt", bytes).names;
}

// The advice appended to faults about bytes the reader cannot decode.
const QString save = "请把文件另存为 UTF-8：在 WPS 或记事本中“另存为”，编码选“UTF-8”；"
                     "在 Excel 中“另存为”，文件类型选“Unicode 文本 (*.txt)”";
// The fault for a line that holds a comma, enumeration comma or tab.
const QString row = "这一行像是表格的一行（含有逗号、顿号或制表符）；名单文件每行只写一个名字，请只保留姓名那一列";

} // namespace

TEST(NamesText, ReadsEveryEncodingAndSkipsWhatIsNoName)
{
    // U+20000 lies outside the BMP: a surrogate pair in UTF-16 and four bytes in GB18030 and
    // UTF-8.
    const QString four_bytes = QString::fromUcs4(U"\U00020000明");
    // A line of spaces around U+3000 counts as blank, a "#" after leading blanks still marks a
    // comment, and "kept as written" shows no normalization: e plus U+0301 and the single é are
    // both names, not a duplicate.
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList names;   // in the file's order
        QStringList notes;
    } cases[] = {
        {"comments, blanks, CRLF", utf8("# 三年级二班\r\n\r\n  张三 \r\n\t李四\t\r\n \xE3\x80\x80 \r\n  # 转学了\r\n王五"),
         {"张三", "李四", "王五"}, {"名单.txt: 按 UTF-8 读取，3 个名字，保持文件中的顺序"}},
        {"byte-order mark", utf8("\xEF\xBB\xBF王五\n赵六\n"), {"王五", "赵六"},
         {"名单.txt: 按 UTF-8（带 BOM）读取，2 个名字，保持文件中的顺序"}},
        {"GB18030, with a four-byte character", encoded("GB18030", "张三\r\n李四\r\n" + four_bytes + "\r\n"),
         {"张三", "李四", four_bytes}, {"名单.txt: 按 GB18030/GBK 读取，3 个名字，保持文件中的顺序"}},
        {"GBK with ASCII lines", "Anna\n" + encoded("GB18030", "张三\n"), {"Anna", "张三"},
         {"名单.txt: 按 GB18030/GBK 读取，2 个名字，保持文件中的顺序"}},
        {"UTF-16 LE", "\xFF\xFE" + encoded("UTF-16LE", "# 名单\r\n欧阳娜娜\r\n" + four_bytes + "\r\n"),
         {"欧阳娜娜", four_bytes}, {"名单.txt: 按 UTF-16 LE（带 BOM）读取，2 个名字，保持文件中的顺序"}},
        {"UTF-16 BE", "\xFE\xFF" + encoded("UTF-16BE", "买买提·艾力\nAnna\n"), {"买买提·艾力", "Anna"},
         {"名单.txt: 按 UTF-16 BE（带 BOM）读取，2 个名字，保持文件中的顺序"}},
        {"kept as written", utf8("Ａｎｎａ\ne\xCC\x81\n\xC3\xA9\n"), {"Ａｎｎａ", "e\u0301", "\u00e9"},
         {"名单.txt: 按 UTF-8 读取，3 个名字，保持文件中的顺序"}},
        {"a header line", utf8("# 名单\n 姓名 \n张三\n"), {"张三"},
         {"名单.txt: 按 UTF-8 读取，1 个名字，保持文件中的顺序", "名单.txt:2: “姓名”是表头，不算名字"}},
        {"the other headers", utf8("学生姓名\n张三\n"), {"张三"},
         {"名单.txt: 按 UTF-8 读取，1 个名字，保持文件中的顺序", "名单.txt:1: “学生姓名”是表头，不算名字"}},
        {"an English header", utf8("NAME\nAnna\n"), {"Anna"},
         {"名单.txt: 按 UTF-8 读取，1 个名字，保持文件中的顺序", "名单.txt:1: “NAME”是表头，不算名字"}},
        {"a header in UTF-16", "\xFF\xFE" + encoded("UTF-16LE", "名字\r\n张三\r\n"), {"张三"},
         {"名单.txt: 按 UTF-16 LE（带 BOM）读取，1 个名字，保持文件中的顺序", "名单.txt:1: “名字”是表头，不算名字"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NamesRead read = read_names_text("名单.txt", c.bytes, true);
        EXPECT_EQ(read.faults, QStringList{});
        EXPECT_EQ(read.names, c.names);
        EXPECT_EQ(read.notes, c.notes);
        // Notes alone, such as a header note, never make a read fail.
        EXPECT_TRUE(read.ok());
    }
}

TEST(NamesText, ReportsEveryFaultWithItsLine)
{
    const QString gbk_line = "这一行是 GB18030/GBK 编码，文件的其他行却是 UTF-8（可能是从别的文件复制来的）；"
                             "请删去这一行，重新输入这个名字";
    // Only the LF before a CR ends a line: "李四\r王五" is one line whose third character is the
    // control U+000D. A BOM is a mark only at the file's start; on a later line it is an invisible
    // character.
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList faults;
    } cases[] = {
        {"white space inside", utf8("张三\n李　四\n王 五\n"),
         {"名单.txt:2: 名字“李　四”中间有空白，程序会把它当成两个名字；请删去空白，或把两个名字分成两行",
          "名单.txt:3: 名字“王 五”中间有空白，程序会把它当成两个名字；请删去空白，或把两个名字分成两行"}},
        {"spreadsheet rows", utf8("1,张三,男\n李四\t女\n王五，赵六\n孙七、周八\n"),
         {"名单.txt:1: " + row, "名单.txt:2: " + row, "名单.txt:3: " + row, "名单.txt:4: " + row}},
        {"twice", utf8("李娜\n张三\n\n李娜\n李娜\n"),
         {"名单.txt:4: “李娜”已在第 1 行出现", "名单.txt:5: “李娜”已在第 1 行出现"}},
        {"control characters", utf8("张\a三\n李四\r王五\n"),
         {"名单.txt:1: 这一行的第 2 个字符是控制字符 U+0007，请删去它",
          "名单.txt:2: 这一行的第 3 个字符是控制字符 U+000D，请删去它"}},
        {"bytes of no encoding", utf8("张三\n\xFF\xFE\xFD\n李四\n"),
         {"名单.txt:2: 这一行有无法识别的字节，既不是 UTF-8 也不是 GB18030/GBK 编码；" + save}},
        {"a character cut off at the line's end", utf8("张三\n李\xE5\xA4\n"),
         {"名单.txt:2: 这一行有无法识别的字节，既不是 UTF-8 也不是 GB18030/GBK 编码；" + save}},
        {"one GBK line in a UTF-8 file", utf8("张三\n李四\n") + encoded("GB18030", "王五\n") + utf8("赵六\n"),
         {"名单.txt:3: " + gbk_line}},
        {"one GBK line in a UTF-8 file with a mark", utf8("\xEF\xBB\xBF张三\n") + encoded("GB18030", "王五\n"),
         {"名单.txt:2: " + gbk_line}},
        {"broken UTF-16", QByteArray("\xFF\xFE" "A\0\n\0\x00\xD8\n\0B", 11),
         {"名单.txt:2: 这一行的字节不是有效的 UTF-16 编码；" + save, "名单.txt:3: 这一行的字节不是有效的 UTF-16 编码；" + save}},
        {"invisible characters", utf8("张三\n\xEF\xBB\xBF李四\n\xE2\x80\x8B\n李\xE2\x80\x8D四\n王\xE2\x80\x8B五\n赵\xC2\xAD六\n孙七\xEF\xBB\xBF\n"),
         {"名单.txt:2: 这一行的第 1 个字符 U+FEFF 是看不见的字符，请删去它",
          "名单.txt:3: 这一行的第 1 个字符 U+200B 是看不见的字符，请删去它",
          "名单.txt:4: 这一行的第 2 个字符 U+200D 是看不见的字符，请删去它",
          "名单.txt:5: 这一行的第 2 个字符 U+200B 是看不见的字符，请删去它",
          "名单.txt:6: 这一行的第 2 个字符 U+00AD 是看不见的字符，请删去它",
          "名单.txt:7: 这一行的第 3 个字符 U+FEFF 是看不见的字符，请删去它"}},
        {"a header below the first name is a name", utf8("张三\n姓名\n"), {}},
        {"too long for a name", utf8("张三\n") + QString(65, u'长').toUtf8() + utf8("\n") + QString(64, u'好').toUtf8(),
         {"名单.txt:2: 这一行有 65 个字，不像是一个名字（名字最多 64 个字）"}},
        {"only a header", utf8("姓名\n"), {"名单.txt: 文件里没有名字（空行和以 # 开头的行不算名字）"}},
        {"no names", utf8("# 只有说明\n\n \t \n"), {"名单.txt: 文件里没有名字（空行和以 # 开头的行不算名字）"}},
        {"empty", QByteArray(), {"名单.txt: 文件里没有名字（空行和以 # 开头的行不算名字）"}},
        {"all faults of a file", utf8("甲\n甲\n乙 丙\n丁,戊\n"),
         {"名单.txt:2: “甲”已在第 1 行出现",
          "名单.txt:3: 名字“乙 丙”中间有空白，程序会把它当成两个名字；请删去空白，或把两个名字分成两行",
          "名单.txt:4: " + row}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NamesRead read = read_names_text("名单.txt", c.bytes);
        EXPECT_EQ(read.faults, c.faults);
        // ok() must be false exactly when there are faults, the "all faults" case included, where
        // one file gives three.
        EXPECT_EQ(read.ok(), c.faults.isEmpty());
    }
}

TEST(NamesText, TakesAtMostTenThousandNames)
{
    // 10,002 lines, n0 to n10001; the first 10,000 are kept, and the two extra give one fault, not
    // one each.
    QByteArray bytes;
    for (int i = 0; i < 10002; ++i)
        bytes += "n" + QByteArray::number(i) + '\n';
    const NamesRead read = read_names_text("名单.txt", bytes, true);
    EXPECT_EQ(read.names.size(), 10000);
    EXPECT_EQ(read.faults, QStringList{"名单.txt: 名字超过 10000 个，不像是一个班级的名单"});
}

TEST(NamesText, ReportsAFileItCannotReadOrTooLarge)
{
    testing_support::TempDir dir;
    // One byte over names::text_file_most.
    testing_support::write_all(dir.file("big.txt"), std::string(names::text_file_most + 1, 'a'));
    // "张三\n" is 7 UTF-8 bytes, so with text_file_most - 7 '#' bytes the file is exactly at the
    // limit and must still be read; the '#' line is a comment, which leaves the one name.
    testing_support::write_all(dir.file("fits.txt"), "张三\n" + std::string(names::text_file_most - 7, '#'));
    const QString big = QString::fromStdString(dir.file("big.txt"));
    const QString fits = QString::fromStdString(dir.file("fits.txt"));
    // The TempDir itself, to read a folder as a file.
    const QString folder = QString::fromStdString(dir.path());
    const struct {
        QString path;
        QString shown_as;
        QString fault;
    } cases[] = {
        {"/nonexistent/名单.txt", {}, "/nonexistent/名单.txt: 无法读取名单文件：文件或文件夹不存在"},
        {"/nonexistent/名单.txt", "名单.txt", "名单.txt: 无法读取名单文件：文件或文件夹不存在"},
        {folder, "名单", "名单: 无法读取名单文件：这是一个文件夹，不是文件"},
        {fits + "/名单.txt", "名单.txt", "名单.txt: 无法读取名单文件：路径中有一段是文件，不是文件夹"},
        {big, {}, big + ": 文件太大（超过 1 MB），不像是一个名单文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // With an empty shown_as the fault starts with the full path, as the first and last cases
        // expect.
        EXPECT_EQ(names::read_names_text_file(c.path, false, c.shown_as).faults, QStringList{c.fault});
    }
    EXPECT_EQ(names::read_names_text_file(fits).names, QStringList{"张三"});
}

TEST(PinyinOrder, ReadsSurnamesAsSurnames)
{
    SKIP_WHERE_THE_SYSTEM_ORDERS_NAMES();
    // Each list is in its expected order; a surname that reads differently as a surname, such as 曾
    // or 单, must sort by that reading.
    const QStringList cases[] = {
        {"杨帆", "曾强", "张伟"},
        {"丁一", "单田", "沈阳"},
        {"金星", "解放", "徐来"},
        {"李白", "于洋", "乐乐"},
        {"潘多", "朴树", "平安"},
        {"牛顿", "区伟", "齐白"},
        {"钱多", "秦川", "仇英"},
        {"杨光", "查理", "张三"},
        {"高飞", "盖聂", "郭靖"},
        {"钱多", "覃理", "孙悟"},
        {"马超", "缪斯", "莫言"},
        {"吴用", "尉迟恭", "袁术"},
        // The name after a two-character surname read from its end.
        {"尉迟安", "玉迟白"},
        {"万俟安", "莫其白"},
        {"曾", "增"},
        {"艾明", "买买提·艾力", "欧阳娜娜", "Anna", "zoe"},
        // Each surname between the two characters of the standard list
        // that ICU orders next to its surname reading.
        {"语二", "尉迟恭", "驭三"},
        {"陌二", "万俟恭", "寞三"},
        {"涨二", "长孙恭", "丈三"},
        {"坛二", "澹台恭", "痰三"},
        {"菱二", "令狐恭", "龄三"},
        {"怎二", "曾一", "憎三"},
        {"扇二", "单一", "缮三"},
        {"械二", "解一", "懈三"},
        {"约二", "乐一", "岳三"},
        {"飘二", "朴一", "票三"},
        {"沤二", "区一", "殴三"},
        {"囚二", "仇一", "泅三"},
        {"喳二", "查一", "札三"},
        {"隔二", "盖一", "个三"},
        {"芹二", "覃一", "琴三"},
        {"藐二", "缪一", "庙三"},
        {"摘二", "翟一", "窄三"},
        {"舶二", "薄一", "渤三"},
        {"冲二", "种一", "崇三"},
        {"少二", "召一", "绍三"},
        {"泼二", "繁一", "颇三"},
        {"币二", "秘一", "毕三"},
        {"孕二", "员一", "酝三"},
        {"奈二", "能一", "男三"},
        {"菏二", "黑一", "褐三"},
        {"贡二", "句一", "沟三"},
        {"欢二", "郇一", "桓三"},
        {"赊二", "折一", "蛇三"},
        {"痘二", "都一", "毒三"},
        {"窄二", "祭一", "寨三"},
        {"猾二", "华一", "划三"},
        {"热二", "任一", "仁三"},
        {"己二", "纪一", "计三"},
        {"棍二", "过一", "锅三"},
        {"呀二", "燕一", "淹三"},
        {"凝二", "宁一", "牛三"},
        {"冲二", "重一", "崇三"},
        {"拈二", "粘一", "年三"},
        {"霹二", "蕃一", "毗三"},
        {"奈二", "佴一", "男三"},
        {"葵二", "隗一", "愧三"},
        {"谁二", "莘一", "伸三"},
        {"辰二", "谌一", "晨三"},
        {"嫌二", "洗一", "险三"},
        {"印二", "应一", "婴三"},
        {"驱二", "曲一", "蛆三"},
        {"嘲二", "朝一", "吵三"},
        {"涅二", "乜一", "啮三"},
        {"姿二", "訾一", "淄三"},
        {"辈二", "贲一", "本三"},
        {"妖二", "要一", "邀三"},
        {"粘二", "占一", "瞻三"},
        {"携二", "颉一", "写三"},
        {"券二", "阙一", "瘸三"},
        {"炔二", "炅一", "桂三"},
    };
    // Two different orders are fed to sorted(): a, b, c is reversed to c, b, a, then rotated to b,
    // a, c, and both must come back as a, b, c.
    for (const QStringList& order : cases) {
        SCOPED_TRACE(order.join(' ').toStdString());
        QStringList names = order;
        std::reverse(names.begin(), names.end());
        EXPECT_EQ(sorted(names), order);
        std::rotate(names.begin(), names.begin() + 1, names.end());
        EXPECT_EQ(sorted(names), order);
    }
}

TEST(PinyinOrder, TheNotesSayWhichOrder)
{
    // Without keep_order the names are sorted and the note says so; with it the file's order is
    // kept.
    EXPECT_EQ(read_names_text("名单.txt", "翟一\n丁二\n").notes, QStringList{"名单.txt: 按 UTF-8 读取，2 个名字，按拼音排序"});
    EXPECT_EQ(read_names_text("名单.txt", "翟一\n丁二\n").names, (QStringList{"丁二", "翟一"}));
    EXPECT_EQ(read_names_text("名单.txt", "翟一\n丁二\n", true).names, (QStringList{"翟一", "丁二"}));
}

TEST(ClassAndSchool, RefusesWhatCannotNameASchoolOrAClass)
{
    using names::class_fault;
    using names::school_fault;
    // A Latin name passes; no script is required.
    EXPECT_EQ(school_fault("Vorlanth"), "");
    EXPECT_EQ(school_fault("第一实验小学"), "");
    EXPECT_EQ(school_fault("  "), "--school：学校名称是空的");
    EXPECT_EQ(school_fault("第一\n小学"), "--school：学校名称不能含有换行或控制字符");
    // U+2028 counts like a newline.
    EXPECT_EQ(school_fault("第一\u2028小学"), "--school：学校名称不能含有换行或控制字符");
    // 15 characters against the 14 allowed, and the fault gives the count.
    EXPECT_EQ(school_fault(QString(15, u'学')), "--school：学校名称“" + QString(15, u'学') + "”有 15 个字，最多 14 个字");
    // Characters, not UTF-16 units, are counted.
    EXPECT_EQ(school_fault(QString::fromUcs4(std::u32string(14, U'\U00020000').c_str())), "");

    EXPECT_EQ(class_fault("三年级二班"), "");
    // 30 characters is the most a class name may have; 31 is refused below.
    EXPECT_EQ(class_fault(QString(30, u'班')), "");
    EXPECT_EQ(class_fault(""), "--class：班级名称是空的");
    // An ideographic space counts as blank, so this name is empty.
    EXPECT_EQ(class_fault("  \u3000"), "--class：班级名称是空的");
    EXPECT_EQ(class_fault("zsm1.pkl"), "--class：班级名称“zsm1.pkl”不能以“zsm1.pkl”开头，这是成绩文件的名字");
    EXPECT_EQ(class_fault("三年级/二班"), "--class：班级名称“三年级/二班”不能含有“/”");
    // "." and ".." fall under the leading-dot rule, as does any name starting with a dot.
    EXPECT_EQ(class_fault("."), "--class：班级名称“.”不能以“.”开头");
    EXPECT_EQ(class_fault(".."), "--class：班级名称“..”不能以“.”开头");
    EXPECT_EQ(class_fault(".二班"), "--class：班级名称“.二班”不能以“.”开头");
    // A tab is a control character here.
    EXPECT_EQ(class_fault("三年级\t二班"), "--class：班级名称不能含有换行或控制字符");
    EXPECT_EQ(class_fault(QString(31, u'班')), "--class：班级名称“" + QString(31, u'班') + "”有 31 个字，最多 30 个字");
}
