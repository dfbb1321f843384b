// The names reader on spreadsheets: files that LibreOffice and libxlsxwriter
// wrote, .csv files in their encodings and separators, the choice of the
// names column, and hostile files refused in bounded memory.
#include "child_read.h"
#include "names_reader.h"
#include "qstring_print.h"
#include "support.h"
#include "xlsx_parts.h"

#include <QStringEncoder>

#include "encoded_text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using names::NamesRead;
using names::read_names_file;
using testing_support::TempDir;
using testing_support::write_all;

namespace {

// The fixture spreadsheets' folder, given at compile time as the NAMES_FIXTURES macro; each
// fixture's name is joined to it with a slash.
const QString fixtures = QStringLiteral(NAMES_FIXTURES);
const QString again = "；请在表格程序里打开它，另存为新的 .xlsx 文件再试";

// The three lists one read must give, each compared whole and in order; an empty faults list also
// means the read must report ok().
struct Expected {
    QStringList names;
    QStringList notes;
    QStringList faults;
};

// A new folder of mode 0700, by its wide name on Windows.
int make_folder(const std::string& path)
{
#ifdef _WIN32
    std::error_code error;
    // The narrow path's bytes are taken as UTF-8 through u8string, so names like 夹.xlsx keep their
    // characters on Windows; false from create_directory, which also covers an existing folder, is
    // turned into -1 to match mkdir.
    return std::filesystem::create_directory(std::filesystem::path(std::u8string(path.begin(), path.end())), error) ? 0 : -1;
#else
    // mkdir gives 0 on success and -1 on failure, the same contract as the Windows branch.
    return ::mkdir(path.c_str(), 0700);
#endif
}

// Each list is checked on its own, so a failure shows which of names, notes or faults differs.
void expect_read(const NamesRead& read, const Expected& expected)
{
    EXPECT_EQ(read.names, expected.names);
    EXPECT_EQ(read.notes, expected.notes);
    EXPECT_EQ(read.faults, expected.faults);
}

// The third argument is the name shown in notes and faults, so messages begin with the bare
// fixture name, not its full path; keep_order false asks for pinyin order.
NamesRead read_fixture(const QString& name, bool keep_order = false)
{
    return read_names_file(fixtures + u'/' + name, keep_order, name);
}

// Writes the content under the name in dir, then reads it sorted, with the bare name as the one
// shown.
NamesRead read_written(const TempDir& dir, const std::string& name, const std::string& content)
{
    write_all(dir.file(name), content);
    return read_names_file(QString::fromStdString(dir.file(name)), false, QString::fromStdString(name));
}

} // namespace

TEST(NamesFromSpreadsheets, ReadTheFilesSpreadsheetProgramsWrote)
{
    // The pinyin order all four class fixtures must give; the file's own order, checked at the end
    // of the test, is exactly this list reversed.
    const QStringList order = {"万俟雪", "欧阳娜娜", "单文博", "曾强", "翟子涵", "张伟"};
    // The note's tail, the same for the four class fixtures; only its opening (a sheet's name or
    // an encoding) differs.
    const QString taken = "B 列（第 2 行的表头“姓名”），第 3 行到第 10 行，6 个名字，按拼音排序";
    // Row 1 above the header is a title, reported as a note and not a fault, so these reads still
    // pass ok().
    const QString title = ":第 1 行: “三年级二班名单”在名字上面，是标题，不算名字";
    // Only the two workbooks carry this note; a .csv has no sheets to skip.
    const QString one_sheet = ": 只读了第一个工作表“三年级二班”，其余 1 个工作表没有读";
    // The faults both faults fixtures must give, in row order; the duplicate on row 4 names row 1
    // as its first appearance, and only 李娜 and 赵六 survive as names.
    const QStringList faults = {":第 2 行: 名字“王 五”中间有空白，程序会把它当成两个名字；请删去空白，或把两个名字分成两行",
                                ":第 3 行: 这一格是数字“123”，不是名字", ":第 4 行: “李娜”已在第 1 行出现"};
    // Puts the file name before each line, since faults read "file:第 n 行: ...".
    const auto prefixed = [](const QString& file, const QStringList& lines) {
        QStringList out;
        for (const QString& line : lines)
            out << file + line;
        return out;
    };
    const struct {
        QString file;
        Expected expected;
    } cases[] = {
        {"class.xlsx", {order, {"class.xlsx: 工作表“三年级二班”，" + taken, "class.xlsx" + title, "class.xlsx" + one_sheet}, {}}},
        {"class.xls", {order, {"class.xls: 工作表“三年级二班”，" + taken, "class.xls" + title, "class.xls" + one_sheet}, {}}},
        {"class-utf8.csv", {order, {"class-utf8.csv: 按 UTF-8 读取，" + taken, "class-utf8.csv" + title}, {}}},
        {"class-gbk.csv", {order, {"class-gbk.csv: 按 GB18030/GBK 读取，" + taken, "class-gbk.csv" + title}, {}}},
        {"inline.xlsx",
         {{"曾强", "翟子涵", "Anna", "Zoe"}, {"inline.xlsx: 工作表“Class”，A 列（第 1 行的表头“Name”），第 2 行到第 5 行，4 个名字，按拼音排序"}, {}}},
        {"faults.xlsx",
         {{"李娜", "赵六"}, {"faults.xlsx: 工作表“名单”，B 列，第 1 行到第 5 行，2 个名字，按拼音排序"}, prefixed("faults.xlsx", faults)}},
        {"faults.xls",
         {{"李娜", "赵六"}, {"faults.xls: 工作表“名单”，B 列，第 1 行到第 5 行，2 个名字，按拼音排序"}, prefixed("faults.xls", faults)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const NamesRead read = read_fixture(c.file);
        expect_read(read, c.expected);
        // ok() has to follow the faults alone: every case here has notes, and notes never make a
        // read fail.
        EXPECT_EQ(read.ok(), c.expected.faults.isEmpty());
    }
    // keep_order true gives the sheet's own order instead of the pinyin order.
    EXPECT_EQ(read_fixture("class.xlsx", true).names, (QStringList{"张伟", "翟子涵", "曾强", "欧阳娜娜", "单文博", "万俟雪"}));
}

TEST(NamesFromSpreadsheets, ReadCsvInItsEncodingsSeparatorsAndQuotes)
{
    // Encoded in code rather than written as a literal, so the bytes are really GB18030, with tabs
    // and CRLF.
    const QByteArray gbk_rows = encoded_text("GB18030", QStringLiteral("学号\t姓名\r\n1\t张三\r\n2\t李四\r\n"));
    // Two cases show the less obvious rules: a quoted "张,三" stays one cell, yet a name cell
    // holding a comma is still a fault; and a leading apostrophe is dropped only before = or +, so
    // '王五 keeps it and sorts first.
    const struct {
        const char* what;
        std::string content;
        Expected expected;
    } cases[] = {
        {"a byte-order mark, commas, CRLF", "\xEF\xBB\xBF学号,姓名\r\n1,张三\r\n2,李四\r\n",
         {{"李四", "张三"}, {"名单.csv: 按 UTF-8（带 BOM）读取，B 列（第 1 行的表头“姓名”），第 2 行到第 3 行，2 个名字，按拼音排序"}, {}}},
        {"GBK and tabs", gbk_rows.toStdString(),
         {{"李四", "张三"}, {"名单.csv: 按 GB18030/GBK 读取，B 列（第 1 行的表头“姓名”），第 2 行到第 3 行，2 个名字，按拼音排序"}, {}}},
        {"semicolons and quotes", "\"姓名\";\"备注\"\n\"张三\";\"说\"\"好\"\";行\"\n\"李四\";\"两行\n的备注\"\n王五;\n",
         {{"李四", "王五", "张三"}, {"名单.csv: 按 UTF-8 读取，A 列（第 1 行的表头“姓名”），第 2 行到第 4 行，3 个名字，按拼音排序"}, {}}},
        {"a quoted comma in a name", "姓名,学号\n\"张,三\",1\n",
         {{}, {"名单.csv: 按 UTF-8 读取，A 列（第 1 行的表头“姓名”），第 2 行到第 2 行，0 个名字，按拼音排序"},
          {"名单.csv:第 2 行: 这一格含有逗号、顿号或制表符，像是几个名字写在一格里；每格只写一个名字"}}},
        {"no header: the only text column", "1,张三,95\n2,李四,88\n3,王五,\n",
         {{"李四", "王五", "张三"}, {"名单.csv: 按 UTF-8 读取，B 列，第 1 行到第 3 行，3 个名字，按拼音排序"}, {}}},
        {"no header, numbers kept as text", "2023001,张三\n2023002,李四\n+3.5e2,Nan\n",
         {{"李四", "张三", "Nan"}, {"名单.csv: 按 UTF-8 读取，B 列，第 1 行到第 3 行，3 个名字，按拼音排序"}, {}}},
        {"no header, a title", "三年级二班名单\n1,张三\n2,李四\n",
         {{"李四", "张三"},
          {"名单.csv: 按 UTF-8 读取，B 列，第 2 行到第 3 行，2 个名字，按拼音排序", "名单.csv:第 1 行: “三年级二班名单”在名字上面，是标题，不算名字"},
          {}}},
        {"one column without a header", "张三\n李四\n",
         {{"李四", "张三"}, {"名单.csv: 按 UTF-8 读取，A 列，第 1 行到第 2 行，2 个名字，按拼音排序"}, {}}},
        {"a header written with a blank", "学号,姓 名\n1,张三\n",
         {{"张三"}, {"名单.csv: 按 UTF-8 读取，B 列（第 1 行的表头“姓 名”），第 2 行到第 2 行，1 个名字，按拼音排序"}, {}}},
        {"formula guards of an export", "姓名\n'=张三\n'+李四\n'王五\n",
         {{"'王五", "+李四", "=张三"}, {"名单.csv: 按 UTF-8 读取，A 列（第 1 行的表头“姓名”），第 2 行到第 4 行，3 个名字，按拼音排序"}, {}}},
        {"a name and an error value beginning with #", "姓名\n张三\n#李四\n #N/A\n",
         {{"张三"}, {"名单.csv: 按 UTF-8 读取，A 列（第 1 行的表头“姓名”），第 2 行到第 4 行，1 个名字，按拼音排序"},
          {"名单.csv:第 3 行: 这一格以 # 开头（可能是表格的错误值，如 #N/A）；以 # 开头的不能当名字，请改好这一格",
           "名单.csv:第 4 行: 这一格以 # 开头（可能是表格的错误值，如 #N/A）；以 # 开头的不能当名字，请改好这一格"}}},
        {"two text columns", "张三,男\n李四,女\n", {{}, {}, {"名单.csv: 表格里有几列文字（A 列、B 列），不知道哪一列是姓名；请在姓名那一列的第一格写上“姓名”"}}},
        {"numbers only", "1,2\n3,4\n", {{}, {}, {"名单.csv: 表格里没有写着名字的列（只有数字）；请在姓名那一列的第一格写上“姓名”"}}},
        {"only a header", "学号,姓名\n", {{}, {"名单.csv: 按 UTF-8 读取，B 列（第 1 行的表头“姓名”），0 个名字，按拼音排序"}, {"名单.csv: 表格的 B 列里没有名字"}}},
        {"empty", "", {{}, {"名单.csv: 按 UTF-8 读取，0 个名字，按拼音排序"}, {"名单.csv: 表格是空的，里面没有名字"}}},
        {"a GBK row in a UTF-8 file", "姓名\n张三\n" + encoded_text("GB18030", QStringLiteral("李四\n")).toStdString() + "王五\n",
         {{"王五", "张三"}, {"名单.csv: 按 UTF-8 读取，A 列（第 1 行的表头“姓名”），第 2 行到第 4 行，2 个名字，按拼音排序"},
          {"名单.csv:第 3 行: 这一行是 GB18030/GBK 编码，文件的其他行却是 UTF-8；请在表格程序里改好这一行，或把文件另存为“CSV UTF-8（逗号分隔）”"}}},
    };
    // One folder for every case; each case writes the same 名单.csv.
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_read(read_written(dir, "名单.csv", c.content), c.expected);
    }
}

// Hostile files, read in a child whose peak memory Linux reports.
#ifndef _WIN32
namespace {

using names_testing::Parts;
using names_testing::sheet_head;
using names_testing::sheet_tail;
using names_testing::strings_head;
using names_testing::workbook_with;
using names_testing::write_xlsx;

// A sheet of two cells that refer to shared strings 0 and 1, so each case that changes only the
// shared strings part still has a sheet asking for two strings.
const std::string two_names = sheet_head + R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="A2" t="s"><v>1</v></c></row>)" + sheet_tail;

// The central directory's uncompressed size of every entry set to `size`,
// as a crafted archive would claim it.
std::string claiming(std::string archive, std::uint32_t size)
{
    // Each central directory header starts with PK\x01\x02; its four-byte uncompressed size at
    // offset 24 is rewritten little-endian, so 1000 (0x3E8) becomes E8 03 00 00. The search
    // resumes 4 bytes on, past the signature just matched.
    for (std::size_t at = archive.find("PK\x01\x02"); at != std::string::npos; at = archive.find("PK\x01\x02", at + 4))
        for (int i = 0; i < 4; ++i)
            archive[at + 24 + std::size_t(i)] = char((size >> (8 * i)) & 0xFF);
    return archive;
}

// One crafted file, the name to write it under, and the single fault its read must give.
struct Hostile {
    const char* what;
    std::string file;      // its name; the suffix chooses the reader
    std::string content;
    // The only fault expected; any extra fault fails the comparison.
    QString fault;
};

// Each archive is built in build.xlsx and its bytes are copied into the case, so the test can
// later write them under the name that picks the reader.
std::vector<Hostile> hostile_files(const TempDir& dir)
{
    std::vector<Hostile> files;
    // Reuses build.xlsx for every archive; each case keeps its own copy of the bytes.
    const auto xlsx = [&](const char* what, const Parts& parts, const QString& fault) {
        const std::string path = dir.file("build.xlsx");
        write_xlsx(path, parts);
        files.push_back({what, "名单.xlsx", testing_support::read_all(path), fault});
    };
    // 64 << 20 is 67,108,864 spaces, eight times the 8 MB the fault names.
    xlsx("shared strings of 64 MB", workbook_with(two_names, strings_head + std::string(64 << 20, ' ') + "</sst>"),
         "名单.xlsx: 表格文件的“xl/sharedStrings.xml”部分解压后有 64 MB，超过 8 MB" + again);
    // A million <a> opened and never closed; the fault says the nesting passed 64 levels.
    std::string deep = sheet_head;
    for (int i = 0; i < 1000000; ++i)
        deep += "<a>";
    xlsx("a sheet nested a million deep", workbook_with(deep, strings_head + "</sst>"),
         "名单.xlsx: 表格文件的“xl/worksheets/sheet1.xml”部分嵌套超过 64 层，不是表格程序写的" + again);
    // Each entity is ten of the one before: a is 10 characters, b 100, c 1,000, d 10,000, so eight
    // d's are 80,000. The expected fault is about the declaration, so the read is refused for
    // having a DOCTYPE at all.
    const std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
                               R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>)"
                               R"(<sst><si><t>&d;&d;&d;&d;&d;&d;&d;&d;</t></si><si><t>x</t></si></sst>)";
    xlsx("entities that multiply", workbook_with(two_names, laughs),
         "名单.xlsx: 表格文件的“xl/sharedStrings.xml”部分含有文档类型声明，不是表格程序写的" + again);
    // A SYSTEM entity gives the same DOCTYPE fault, so what the entity points to never matters.
    xlsx("an external entity",
         workbook_with(two_names, R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY e SYSTEM "file:///etc/passwd">]><sst><si><t>&e;</t></si><si><t>x</t></si></sst>)"),
         "名单.xlsx: 表格文件的“xl/sharedStrings.xml”部分含有文档类型声明，不是表格程序写的" + again);
    // Two real strings keep the workbook valid; only the number of parts is wrong.
    Parts many = workbook_with(two_names, strings_head + "<si><t>张三</t></si><si><t>李四</t></si></sst>");
    // Nearly as many parts as fit in the largest file taken.
    for (int i = 0; i < 90000; ++i)
        many.emplace_back(std::to_string(i), "");
    xlsx("a hundred thousand parts", many, "名单.xlsx: 表格文件里有一万多个部分，不是表格程序写的");
    {
        // 32 MB of spaces, while every central directory entry claims 1000 bytes. The fault names
        // no size, so the reader has to stop on what it actually unpacks rather than trust the
        // claim.
        const std::string path = dir.file("build.xlsx");
        write_xlsx(path, workbook_with(two_names, strings_head + std::string(32 << 20, ' ') + "</sst>"));
        files.push_back({"a part that unpacks to more than it claims", "名单.xlsx", claiming(testing_support::read_all(path), 1000),
                         "名单.xlsx: 表格文件的“xl/sharedStrings.xml”部分解压后超过 8 MB" + again});
    }
    // Rows 1 to 20001 of inline strings n1 … n20001, one past the 20,000 rows the fault names;
    // inline strings need no shared strings, so that part stays empty.
    std::string cells = sheet_head;
    for (int row = 1; row <= 20001; ++row)
        cells += "<row r=\"" + std::to_string(row) + "\"><c t=\"inlineStr\"><is><t>n" + std::to_string(row) + "</t></is></c></row>";
    xlsx("twenty thousand rows", workbook_with(cells + sheet_tail, strings_head + "</sst>"),
         "名单.xlsx: 表格太大（超过 20000 行、1000 列或 200000 格），不像是一个班级的名单");
    // Only string 0 exists, so the A2 cell's reference to 1 is what the fault reports as row 2.
    xlsx("a shared string that is not there", workbook_with(two_names, strings_head + "<si><t>张三</t></si></sst>"),
         "名单.xlsx: 第 2 行的一格引用了不存在的文字" + again);
    // A text file under .xlsx; it is refused for not being a zip, not read as a names list.
    files.push_back({"not a zip", "名单.xlsx", "姓名\n张三\n", "名单.xlsx: 打不开这个 .xlsx 表格：不是 .xlsx 表格（不是 zip 格式）" + again});
    return files;
}

using names_testing::ChildRead;
using names_testing::memory_bound_kib;
using names_testing::own_peak_kib;
using names_testing::read_in_child;

} // namespace

// Each case is written under its name and read in a child process; own is the test's own peak,
// taken first, and the child's peak may exceed it by less than memory_bound_kib.
TEST(HostileNamesFiles, AreRefusedInBoundedMemory)
{
    TempDir dir;
    for (const Hostile& h : hostile_files(dir)) {
        SCOPED_TRACE(h.what);
        write_all(dir.file(h.file), h.content);
        const long own = own_peak_kib();
        const ChildRead run = read_in_child(dir.file(h.file), h.file);
        EXPECT_EQ(run.faults, QStringList{h.fault});
        EXPECT_LT(run.peak_kib - own, memory_bound_kib) << run.peak_kib << " KiB against " << own;
    }
}

TEST(HostileNamesFiles, AHundredMegabyteLineIsRefusedUnread)
{
    TempDir dir;
    for (const char* name : {"名单.csv", "名单.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        // 0600 and O_TRUNC, so a new or old file is left empty before it is sized.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // Sparse: no room taken on a tmpfs.
        ASSERT_EQ(::ftruncate(fd, 100 << 20), 0);
        ::close(fd);
        const long own = own_peak_kib();
        const ChildRead run = read_in_child(path, name);
        // The fault speaks of 1 MB while the file is 100 << 20 = 104,857,600 bytes; the memory
        // check shows it is refused without being loaded.
        EXPECT_EQ(run.faults, QStringList{QString(name) + ": 文件太大（超过 1 MB），不像是一个名单文件"});
        EXPECT_LT(run.peak_kib - own, memory_bound_kib);
    }
}

// .xls files with broken records: LibreOffice's file with bytes changed,
// cut short, or claiming a sheet of 65536 rows and 256 columns (libfreexl
// takes 270 MB for it). Each is a fault,
// the child that reads it bounded.
TEST(HostileNamesFiles, BrokenXlsFilesAreFaults)
{
    TempDir dir;
    // The LibreOffice .xls fixture, the base that three cases change.
    const std::string good = testing_support::read_all((fixtures + "/class.xls").toStdString());
    // The sheet's DIMENSIONS record (0x0200, 14 bytes): first row, last
    // row + 1 (32 bits), first column, last column + 1.
    const std::size_t dimensions = good.find(std::string("\x00\x02\x0E\x00", 4));
    ASSERT_NE(dimensions, std::string::npos);
    // After the 4-byte type and length the record holds a 4-byte first row, so the last row + 1
    // sits at +8 and becomes 0x00010000 = 65,536; after the 2-byte first column at +12, the last
    // column + 1 at +14 becomes 0x0100 = 256. 65,536 × 256 = 16,777,216 cells.
    std::string huge = good;
    huge.replace(dimensions + 8, 4, std::string("\x00\x00\x01\x00", 4));   // 65536 rows
    huge.replace(dimensions + 14, 2, std::string("\x00\x01", 2));          // 256 columns
    // Every seventh byte from offset 512 on is XORed with 0x5A; the first 512 bytes are left as
    // they were.
    std::string scrambled = good;
    for (std::size_t i = 512; i < scrambled.size(); i += 7)
        scrambled[i] = char(scrambled[i] ^ 0x5A);
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"a sheet of 16 million cells", huge},
        {"scrambled records", scrambled},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not a workbook", "姓名\n张三\n"},
    };
    // The exact wording differs from case to case, so only the count, the file prefix and the
    // closing advice are checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_all(dir.file("名单.xls"), c.content);
        const long own = own_peak_kib();
        const ChildRead run = read_in_child(dir.file("名单.xls"), "名单.xls");
        ASSERT_EQ(run.faults.size(), 1) << run.faults.join(u'\n').toStdString();
        EXPECT_TRUE(run.faults[0].startsWith("名单.xls: ")) << run.faults[0].toStdString();
        EXPECT_TRUE(run.faults[0].endsWith(again)) << run.faults[0].toStdString();
        EXPECT_LT(run.peak_kib - own, memory_bound_kib);
    }
}

#endif

// The two suffixes hold each other's format, so the reader must decide by content: the .xls gives
// inline.xlsx's four names, and the .xlsx gives class.xls's six.
TEST(NamesFromSpreadsheets, TakeTheOtherSpreadsheetUnderAWrongSuffix)
{
    TempDir dir;
    write_all(dir.file("名单.xls"), testing_support::read_all((fixtures + "/inline.xlsx").toStdString()));
    write_all(dir.file("名单.xlsx"), testing_support::read_all((fixtures + "/class.xls").toStdString()));
    EXPECT_EQ(read_names_file(QString::fromStdString(dir.file("名单.xls"))).names, (QStringList{"曾强", "翟子涵", "Anna", "Zoe"}));
    EXPECT_EQ(read_names_file(QString::fromStdString(dir.file("名单.xlsx"))).names.size(), 6);
    EXPECT_EQ(read_names_file(QString::fromStdString(dir.file("无.xlsx")), false, "无.xlsx").faults,
              QStringList{"无.xlsx: 无法读取名单文件：文件或文件夹不存在"});
    EXPECT_EQ(read_names_file(QString::fromStdString(dir.file("无.xls")), false, "无.xls").faults,
              QStringList{"无.xls: 无法读取名单文件：文件或文件夹不存在"});
    // A folder opens for reading; the libraries must not be given it.
    for (const char* folder : {"夹.xlsx", "夹.xls"}) {
        // make_folder gives 0 only for a folder it created, so the folder is new in each pass.
        ASSERT_EQ(make_folder(dir.file(folder)), 0);
        EXPECT_EQ(read_names_file(QString::fromStdString(dir.file(folder)), false, folder).faults,
                  QStringList{QString::fromUtf8(folder) + ": 无法读取名单文件：这是一个文件夹，不是文件"});
    }
}

// A class list in a spreadsheet or document of a kind not read here: one
// fault that says how to make a file that is, before any byte is read.
TEST(NamesFromSpreadsheets, SayHowToSaveAKindNotRead)
{
    TempDir dir;
    // %1 is the suffix in lower case: 名单.ET expects "et".
    const QString spreadsheet =
        "这种表格文件（.%1）程序读不了；请用 Excel、WPS 或 LibreOffice 打开它，另存为 Excel 表格（.xlsx），再选这个新文件";
    const QString document = "这是文档（.%1），不是表格或文本文件；请把名单复制到 Excel、WPS 表格或记事本里，"
                             "存成 .xlsx 或 .txt 文件，再选这个新文件";
    const struct {
        const char* file;
        QString words;
    } cases[] = {
        {"名单.ods", spreadsheet.arg("ods")}, {"名单.ET", spreadsheet.arg("et")},
        {"名单.numbers", spreadsheet.arg("numbers")}, {"名单.docx", document.arg("docx")},
        {"名单.pdf", document.arg("pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The content begins like a zip, so the refusal can rest only on the suffix.
        write_all(dir.file(c.file), "PK\x03\x04 not read");
        const NamesRead read = read_names_file(QString::fromStdString(dir.file(c.file)), false, c.file);
        EXPECT_EQ(read.faults, QStringList{QString::fromUtf8(c.file) + ": " + c.words});
        EXPECT_TRUE(read.names.isEmpty());
    }
}
