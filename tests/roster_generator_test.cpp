// The roster generator's parts: reading a names file in its encodings, the
// faults of a bad one, the pinyin order and the roster pieces.
#include "build_names.h"
#include "names_list.h"
#include "pinyin_order.h"
#include "roster.h"
#include "roster_pieces.h"
#include "support.h"

#include <QCollator>
#include <QLocale>
#include <QProcess>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unistd.h>

using namespace roster_generation;

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

QByteArray utf8(const char* text)
{
    return QByteArray(text);
}

QByteArray encoded(const char* codec, const QString& text)
{
    QStringEncoder encoder(codec);
    return encoder.encode(text);
}

QStringList sorted(QStringList names)
{
    sort_by_pinyin(names);
    return names;
}

std::u32string u32(const QString& text)
{
    std::u32string chars;
    for (uint c : text.toUcs4())
        chars += char32_t(c);
    return chars;
}

struct Good {
    const char* what;
    QByteArray bytes;
    QString encoding;
    QStringList names;   // in the file's order
};

} // namespace

TEST(NamesFile, ReadsEveryEncodingAndSkipsWhatIsNoName)
{
    const QString four_bytes = QString::fromUcs4(U"\U00020000明");
    const std::vector<Good> cases = {
        {"comments, blanks, CRLF", utf8("# 三年级二班\r\n\r\n  张三 \r\n\t李四\t\r\n \xE3\x80\x80 \r\n  # 转学了\r\n王五"),
         "UTF-8", {"张三", "李四", "王五"}},
        {"byte-order mark", utf8("\xEF\xBB\xBF王五\n赵六\n"), "UTF-8（带 BOM）", {"王五", "赵六"}},
        {"GB18030, with a four-byte character", encoded("GB18030", "张三\r\n李四\r\n" + four_bytes + "\r\n"),
         "GB18030/GBK", {"张三", "李四", four_bytes}},
        {"UTF-16 LE", "\xFF\xFE" + encoded("UTF-16LE", "# 名单\r\n欧阳娜娜\r\n" + four_bytes + "\r\n"),
         "UTF-16 LE（带 BOM）", {"欧阳娜娜", four_bytes}},
        {"UTF-16 BE", "\xFE\xFF" + encoded("UTF-16BE", "买买提·艾力\nAnna\n"), "UTF-16 BE（带 BOM）",
         {"买买提·艾力", "Anna"}},
        {"kept as written", utf8("Ａｎｎａ\ne\xCC\x81\n\xC3\xA9\n"), "UTF-8", {"Ａｎｎａ", "e\u0301", "\u00e9"}},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.what);
        const NamesList list = read_names("名单.txt", c.bytes);
        EXPECT_EQ(list.faults, QStringList{});
        EXPECT_EQ(list.encoding, c.encoding);
        EXPECT_EQ(list.names, c.names);
    }
}

TEST(NamesFile, ReportsEveryFaultWithItsLine)
{
    const QString save = "请把文件另存为 UTF-8：在 WPS 或记事本中“另存为”，编码选“UTF-8”；"
                         "在 Excel 中“另存为”，文件类型选“Unicode 文本 (*.txt)”";
    const QString row = "这一行像是表格的一行（含有逗号、顿号或制表符）；名单文件每行只写一个名字，请只保留姓名那一列";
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
        {"broken UTF-16", QByteArray("\xFF\xFE" "A\0\n\0\x00\xD8\n\0B", 11),
         {"名单.txt:2: 这一行的字节不是有效的 UTF-16 编码；" + save, "名单.txt:3: 这一行的字节不是有效的 UTF-16 编码；" + save}},
        {"invisible characters", utf8("张三\n\xEF\xBB\xBF李四\n\xE2\x80\x8B\n李\xE2\x80\x8D四\n"),
         {"名单.txt:2: 这一行的第 1 个字符 U+FEFF 是看不见的字符，请删去它",
          "名单.txt:3: 这一行的第 1 个字符 U+200B 是看不见的字符，请删去它"}},
        {"no names", utf8("# 只有说明\n\n \t \n"), {"名单.txt: 文件里没有名字（空行和以 # 开头的行不算名字）"}},
        {"empty", QByteArray(), {"名单.txt: 文件里没有名字（空行和以 # 开头的行不算名字）"}},
        {"all faults of a file", utf8("甲\n甲\n乙 丙\n丁,戊\n"),
         {"名单.txt:2: “甲”已在第 1 行出现",
          "名单.txt:3: 名字“乙 丙”中间有空白，程序会把它当成两个名字；请删去空白，或把两个名字分成两行",
          "名单.txt:4: " + row}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_names("名单.txt", c.bytes).faults, c.faults);
    }
}

TEST(NamesFile, ReportsAFileItCannotRead)
{
    EXPECT_EQ(read_names_file("/nonexistent/名单.txt").faults,
              QStringList{"/nonexistent/名单.txt: 无法读取名单文件：No such file or directory"});
}

TEST(PinyinOrder, ReadsSurnamesAsSurnames)
{
    const struct {
        QStringList names;
        QStringList order;
    } cases[] = {
        {{"张伟", "曾强", "杨帆"}, {"杨帆", "曾强", "张伟"}},
        {{"沈阳", "单田", "丁一"}, {"丁一", "单田", "沈阳"}},
        {{"徐来", "解放", "金星"}, {"金星", "解放", "徐来"}},
        {{"于洋", "乐乐", "李白"}, {"李白", "于洋", "乐乐"}},
        {{"平安", "朴树", "潘多"}, {"潘多", "朴树", "平安"}},
        {{"齐白", "区伟", "牛顿"}, {"牛顿", "区伟", "齐白"}},
        {{"钱多", "仇英", "秦川"}, {"钱多", "秦川", "仇英"}},
        {{"杨光", "查理", "张三"}, {"杨光", "查理", "张三"}},
        {{"郭靖", "盖聂", "高飞"}, {"高飞", "盖聂", "郭靖"}},
        {{"孙悟", "覃理", "钱多"}, {"钱多", "覃理", "孙悟"}},
        {{"马超", "缪斯", "莫言"}, {"马超", "缪斯", "莫言"}},
        {{"吴用", "尉迟恭", "袁术"}, {"吴用", "尉迟恭", "袁术"}},
        {{"曾", "增"}, {"曾", "增"}},
        {{"zoe", "Anna", "买买提·艾力", "欧阳娜娜", "艾明"}, {"艾明", "买买提·艾力", "欧阳娜娜", "Anna", "zoe"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sorted(c.names), c.order);
        QStringList reversed(c.names.rbegin(), c.names.rend());
        EXPECT_EQ(sorted(reversed), c.order);
    }
}

TEST(RosterPieces, SpreadsTheNamesFirstPiecesFirst)
{
    using Pieces = std::array<QString, 4>;
    EXPECT_EQ(roster_pieces({"甲"}), (Pieces{" 甲 ", " ", " ", " "}));
    EXPECT_EQ(roster_pieces({"甲", "乙"}), (Pieces{" 甲 ", " 乙 ", " ", " "}));
    EXPECT_EQ(roster_pieces({"甲", "乙", "丙"}), (Pieces{" 甲 ", " 乙 ", " 丙 ", " "}));
    EXPECT_EQ(roster_pieces({"甲", "乙", "丙", "丁", "戊"}), (Pieces{" 甲 乙 ", " 丙 ", " 丁 ", " 戊 "}));
}

TEST(RosterPieces, WritesLiteralsNoNameCanEnd)
{
    const QByteArray source = roster_source({" a\"b\\c 张 ", " ", " ", " "}, "x\"y 中");
    EXPECT_NE(source.indexOf("const std::u32string_view m1 = U\" a\\U00000022b\\U0000005cc \\U00005f20 \";\n"), -1) << source.constData();
    EXPECT_NE(source.indexOf("const std::u32string_view m4 = U\" \";\n"), -1);
    EXPECT_NE(source.indexOf("const char school[] = \"x\\042y \\344\\270\\255\";\n"), -1) << source.constData();
}

TEST(BuildNames, RefusesWhatCannotNameASchoolOrAClass)
{
    EXPECT_EQ(school_fault("Vorlanth"), "");
    EXPECT_EQ(school_fault("第一实验小学"), "");
    EXPECT_EQ(school_fault("  "), "--school：学校名称是空的");
    EXPECT_EQ(school_fault("第一\n小学"), "--school：学校名称不能含有换行或控制字符");
    EXPECT_EQ(school_fault("第一\u2028小学"), "--school：学校名称不能含有换行或控制字符");
    EXPECT_EQ(school_fault(QString(21, u'学')), "--school：学校名称“" + QString(21, u'学') + "”有 21 个字，最多 20 个字");
    EXPECT_EQ(school_fault(QString::fromUcs4(std::u32string(20, U'\U00020000').c_str())), "");

    EXPECT_EQ(class_fault("三年级二班"), "");
    EXPECT_EQ(class_fault(QString(30, u'班')), "");
    EXPECT_EQ(class_fault(""), "--class：班级名称是空的");
    EXPECT_EQ(class_fault("  \u3000"), "--class：班级名称是空的");
    EXPECT_EQ(class_fault("zsm1.pkl"), "--class：班级名称“zsm1.pkl”不能以“zsm1.pkl”开头，这是成绩文件的名字");
    EXPECT_EQ(class_fault("三年级/二班"), "--class：班级名称“三年级/二班”不能含有“/”");
    EXPECT_EQ(class_fault("."), "--class：班级名称“.”不能以“.”开头");
    EXPECT_EQ(class_fault(".."), "--class：班级名称“..”不能以“.”开头");
    EXPECT_EQ(class_fault(".二班"), "--class：班级名称“.二班”不能以“.”开头");
    EXPECT_EQ(class_fault("三年级\t二班"), "--class：班级名称不能含有换行或控制字符");
    EXPECT_EQ(class_fault(QString(31, u'班')), "--class：班级名称“" + QString(31, u'班') + "”有 31 个字，最多 30 个字");
}

// A large class made of every surname with every given name, shuffled.
TEST(RosterPieces, CarryALargeClassInPinyinOrder)
{
    const QString surnames = "赵钱孙李周吴郑王冯陈曾单解乐朴区仇查盖覃缪欧马林";
    const QString given = "一明华丽强军平芳敏静伟";
    QStringList names;
    for (QChar s : surnames)
        for (QChar g : given)
            names << QString(s) + g << QString(s) + g + g;
    std::shuffle(names.begin(), names.end(), std::mt19937(7));

    const QStringList order = sorted(names);
    QStringList expected_set = names;
    QStringList order_set = order;
    expected_set.sort();
    order_set.sort();
    EXPECT_EQ(order_set, expected_set);

    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    const QString polyphonic = "曾单解乐朴区仇查盖覃缪";
    for (qsizetype i = 1; i < order.size(); ++i) {
        if (!polyphonic.contains(order[i - 1][0]) && !polyphonic.contains(order[i][0])) {
            EXPECT_LE(collator.compare(order[i - 1], order[i]), 0) << i;
        }
    }

    const auto pieces = roster_pieces(order);
    std::vector<std::size_t> sizes;
    std::u32string joined;
    for (const QString& piece : pieces) {
        const std::u32string text = u32(piece);
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.front(), U' ');
        EXPECT_EQ(text.back(), U' ');
        EXPECT_EQ(text.find(U"  "), text.npos);
        sizes.push_back(scores::cut_roster(text).size());
        joined += text;
    }
    EXPECT_LE(sizes.front() - sizes.back(), 1u);
    EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));
    std::vector<scores::Name> expected;
    for (const QString& name : order)
        expected.push_back(u32(name));
    EXPECT_EQ(scores::cut_roster(joined), expected);
}

namespace {

struct GeneratorRun {
    int status = -1;
    QString out;
    QString err;
};

GeneratorRun run_generator(const QStringList& arguments)
{
    QProcess generator;
    generator.start(ROSTER_GENERATOR, arguments);
    generator.waitForFinished(30000);
    return {generator.exitStatus() == QProcess::NormalExit ? generator.exitCode() : -1,
            QString::fromUtf8(generator.readAllStandardOutput()), QString::fromUtf8(generator.readAllStandardError())};
}

} // namespace

TEST(Generator, WritesThePiecesInPinyinOrderOrTheFilesOrder)
{
    testing_support::TempDir dir;
    const QString names = QString::fromStdString(dir.file("名单.txt"));
    const QString output = QString::fromStdString(dir.file("pieces.cpp"));
    testing_support::write_all(dir.file("名单.txt"), "zoe\n曾强\n杨帆\n");

    const GeneratorRun sorting = run_generator({"--names", names, "--output", output});
    EXPECT_EQ(sorting.status, 0) << sorting.err.toStdString();
    EXPECT_EQ(sorting.out, names + ": 按 UTF-8 读取，3 个名字，按拼音排序\n");
    EXPECT_EQ(QByteArray::fromStdString(testing_support::read_all(dir.file("pieces.cpp"))),
              roster_source(roster_pieces({"杨帆", "曾强", "zoe"}), "Vorlanth"));

    const GeneratorRun keeping = run_generator({"--names", names, "--output", output, "--keep-order", "--school", "第一小学",
                                       "--class", "三年级二班"});
    EXPECT_EQ(keeping.status, 0) << keeping.err.toStdString();
    EXPECT_EQ(keeping.out, names + ": 按 UTF-8 读取，3 个名字，保持文件中的顺序\n");
    EXPECT_EQ(QByteArray::fromStdString(testing_support::read_all(dir.file("pieces.cpp"))),
              roster_source(roster_pieces({"zoe", "曾强", "杨帆"}), "第一小学"));
}

TEST(Generator, StopsOnAllFaultsAndWritesNothing)
{
    testing_support::TempDir dir;
    const QString names = QString::fromStdString(dir.file("名单.txt"));
    const QString output = QString::fromStdString(dir.file("pieces.cpp"));
    testing_support::write_all(dir.file("名单.txt"), "李娜\n李娜\n");
    const GeneratorRun run = run_generator({"--names", names, "--output", output, "--school", "", "--class", "a/b"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "--school：学校名称是空的\n"
                       "--class：班级名称“a/b”不能含有“/”\n" +
                           names + ":2: “李娜”已在第 1 行出现\n");
    EXPECT_NE(::access(dir.file("pieces.cpp").c_str(), F_OK), 0);
}
