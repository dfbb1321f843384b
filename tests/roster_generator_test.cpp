// The roster generator: the roster pieces of a class and the generator
// program that writes them from a names file.
#include "names_text.h"
#include "roster.h"
#include "roster_pieces.h"
#include "support.h"

#include <QCollator>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unistd.h>

using namespace roster_generation;

// Lets gtest print a QString in a failed expectation as quoted UTF-8, including inside the
// std::array of pieces compared below.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Writes the names as a names file's text, one per line, and reads them back through
// read_names_text, so the test gets the order the names reader gives.
QStringList sorted(const QStringList& names)
{
    QByteArray bytes;
    for (const QString& name : names)
        bytes += name.toUtf8() + '\n';
    return names::read_names_text("名单.txt", bytes).names;
}

// One char32_t per code point, the form cut_roster works on.
std::u32string u32(const QString& text)
{
    std::u32string chars;
    for (uint c : text.toUcs4())
        chars += char32_t(c);
    return chars;
}

} // namespace

// There are always four pieces and the first pieces take names first. Five names give two to the
// first piece and one to each of the others; with fewer than four, the pieces left over are a
// single blank.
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
    // The quote, the backslash and the Han character all come out as eight-digit \U escapes, and
    // the school name as octal byte escapes, so no text can close a literal early.
    const QByteArray source = roster_source({" a\"b\\c 张 ", " ", " ", " "}, "x\"y 中");
    EXPECT_NE(source.indexOf("const std::u32string_view m1 = U\" a\\U00000022b\\U0000005cc \\U00005f20 \";\n"), -1) << source.constData();
    EXPECT_NE(source.indexOf("const std::u32string_view m4 = U\" \";\n"), -1);
    EXPECT_NE(source.indexOf("const char school[] = \"x\\042y \\344\\270\\255\";\n"), -1) << source.constData();
}

// A large class made of every surname with every given name, shuffled.
TEST(RosterPieces, CarryALargeClassInPinyinOrder)
{
    // 24 surnames times 11 given names, each once with the given name single and once doubled,
    // give 528 names; seed 7 makes the shuffle the same on every run.
    const QString surnames = "赵钱孙李周吴郑王冯陈曾单解乐朴区仇查盖覃缪欧马林";
    const QString given = "一明华丽强军平芳敏静伟";
    QStringList names;
    for (QChar s : surnames)
        for (QChar g : given)
            names << QString(s) + g << QString(s) + g + g;
    std::shuffle(names.begin(), names.end(), std::mt19937(7));

    const QStringList order = sorted(names);
    // Both copies are sorted by QString order before comparing, so only the set of names is
    // checked here, not the order.
    QStringList expected_set = names;
    QStringList order_set = order;
    expected_set.sort();
    order_set.sort();
    EXPECT_EQ(order_set, expected_set);

    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    const QString polyphonic = "曾单解乐朴区仇查盖覃缪";
    for (qsizetype i = 1; i < order.size(); ++i) {
        // Pairs where either name begins with a surname in `polyphonic` are not checked; every
        // other neighbouring pair must be in non-decreasing collator order.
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
    // Counted in names, the piece sizes never rise from first to last, and the first is at most
    // one larger than the last: 528 names give 132 to each piece.
    EXPECT_LE(sizes.front() - sizes.back(), 1u);
    EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));
    std::vector<scores::Name> expected;
    for (const QString& name : order)
        expected.push_back(u32(name));
    // Cutting the joined pieces gives the sorted names in order, so nothing is lost or moved
    // across the border between two pieces.
    EXPECT_EQ(scores::cut_roster(joined), expected);
}

namespace {

struct GeneratorRun {
    int status = -1;
    QString out;
    QString err;
};

// What the generator wrote, its lines ended as on Linux: Windows' C library
// ends each with CR LF.
QString lines_of(const QByteArray& bytes)
{
#ifdef _WIN32
    return QString::fromUtf8(bytes).remove(u'\r');
#else
    return QString::fromUtf8(bytes);
#endif
}

// Runs the generator built at ROSTER_GENERATOR and waits up to 30 seconds; a crash gives status -1
// instead of an exit code.
GeneratorRun run_generator(const QStringList& arguments)
{
    QProcess generator;
    generator.start(ROSTER_GENERATOR, arguments);
    generator.waitForFinished(30000);
    return {generator.exitStatus() == QProcess::NormalExit ? generator.exitCode() : -1,
            lines_of(generator.readAllStandardOutput()), lines_of(generator.readAllStandardError())};
}

} // namespace

TEST(Generator, WritesThePiecesInPinyinOrderOrTheFilesOrder)
{
    testing_support::TempDir dir;
    const QString names = QString::fromStdString(dir.file("名单.txt"));
    const QString output = QString::fromStdString(dir.file("pieces.cpp"));
    testing_support::write_all(dir.file("名单.txt"), "zoe\n曾强\n杨帆\n");

    // The file's order is zoe, 曾强, 杨帆; sorting puts 杨帆 first and zoe last. With no --school, the
    // source carries the generator's default school name.
    const GeneratorRun sorting = run_generator({"--names", names, "--output", output});
    EXPECT_EQ(sorting.status, 0) << sorting.err.toStdString();
    EXPECT_EQ(sorting.out, names + ": 按 UTF-8 读取，3 个名字，按拼音排序\n");
    EXPECT_EQ(QByteArray::fromStdString(testing_support::read_all(dir.file("pieces.cpp"))),
              roster_source(roster_pieces({"杨帆", "曾强", "zoe"}), "Vorlanth"));

    // --keep-order leaves the file's order as it is; only the school name reaches roster_source.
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
    // access failing means pieces.cpp was never created, not even empty.
    EXPECT_NE(::access(dir.file("pieces.cpp").c_str(), F_OK), 0);
}
