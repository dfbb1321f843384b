// A names file's encoding decided for the whole file: GBK lists whose names
// happen to be valid UTF-8 read as GBK, UTF-8 lists as UTF-8, a file that
// mixes the two a fault of the lines of the other, and the file's lines
// counted up to the most taken.
#include "names_text.h"

#include <QStringEncoder>

#include "encoded_text.h"

#include <gtest/gtest.h>

using names::NamesRead;
using names::read_names_text;

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

QByteArray encoded(const char* codec, const QStringList& lines)
{
    return encoded_text(codec, lines.join(u'\n') + u'\n');
}

QString note(const QString& encoding, qsizetype count)
{
    return QStringLiteral("名单.txt: 按 %1 读取，%2 个名字，保持文件中的顺序").arg(encoding).arg(count);
}

// Common surnames and given names' characters: their two- and
// three-character names, a class of each 40.
QList<QStringList> classes_of_common_names()
{
    const QString surnames = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤";
    const QString given = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰萍鹏辉建红晶飞宇浩然子轩涵梓欣怡雨思博文一诺嘉琪佳豪俊昊睿泽";
    QList<QStringList> classes(1);
    for (int i = 0; i < surnames.size(); ++i)
        for (int j = 0; j < given.size(); ++j) {
            QString name = QString(surnames[i]) + given[j];
            if ((i + j) % 3 == 0)
                name += given[(j * 7 + i) % given.size()];
            if (classes.back().size() == 40)
                classes.append(QStringList{});
            if (!classes.back().contains(name))
                classes.back() << name;
        }
    return classes;
}

} // namespace

TEST(NamesEncoding, ReadsTheWholeFileInTheEncodingThatGivesNames)
{
    // 谢平 in GBK, D0 BB C6 BD, is also valid UTF-8 ("лƽ").
    const QStringList gbk_valid_utf8 = {"王芳", "李娜", "张伟", "谢平", "刘洋", "陈静"};
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList names;
        QStringList notes;
    } cases[] = {
        {"a GBK list with a name that is valid UTF-8", encoded("GB18030", gbk_valid_utf8), gbk_valid_utf8,
         {note("GB18030/GBK", 6)}},
        {"only that name", encoded("GB18030", {"谢平"}), {"谢平"}, {note("GB18030/GBK", 1)}},
        {"the same list in UTF-8", encoded("UTF-8", gbk_valid_utf8), gbk_valid_utf8, {note("UTF-8", 6)}},
        {"Latin letters beyond ASCII in UTF-8", encoded("UTF-8", {"Zoë", "José", "Ａｎｎａ"}), {"Zoë", "José", "Ａｎｎａ"},
         {note("UTF-8", 3)}},
        // Either reading gives the same: UTF-8.
        {"ASCII only", encoded("UTF-8", {"Anna", "Bob"}), {"Anna", "Bob"}, {note("UTF-8", 2)}},
        {"a GBK list with Latin letters", encoded("GB18030", {"Anna", "买买提·艾力", "谢平"}), {"Anna", "买买提·艾力", "谢平"},
         {note("GB18030/GBK", 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NamesRead read = read_names_text("名单.txt", c.bytes, true);
        EXPECT_EQ(read.faults, QStringList{});
        EXPECT_EQ(read.names, c.names);
        EXPECT_EQ(read.notes, c.notes);
    }
}

TEST(NamesEncoding, ReadsEveryClassOfCommonNamesInBothEncodings)
{
    const QList<QStringList> classes = classes_of_common_names();
    ASSERT_GT(classes.size(), 100);
    int valid_utf8 = 0;
    for (const QStringList& names : classes) {
        SCOPED_TRACE(names.join(u' ').toStdString());
        for (const char* codec : {"GB18030", "UTF-8"}) {
            const NamesRead read = read_names_text("名单.txt", encoded(codec, names), true);
            EXPECT_EQ(read.faults, QStringList{}) << codec;
            EXPECT_EQ(read.names, names) << codec;
        }
        // The GBK names among them that are valid UTF-8.
        for (const QString& name : names) {
            const QByteArray gbk = encoded("GB18030", {name}).chopped(1);
            valid_utf8 += QString::fromUtf8(gbk).toUtf8() == gbk ? 1 : 0;
        }
    }
    // The lists hold the names that made GBK lists fail.
    EXPECT_GT(valid_utf8, 100);
}

TEST(NamesEncoding, ALineOfTheOtherEncodingIsAFaultOfItsLine)
{
    const QString pasted = "（可能是从别的文件复制来的）；请删去这一行，重新输入这个名字";
    const QString gbk_in_utf8 = "这一行是 GB18030/GBK 编码，文件的其他行却是 UTF-8" + pasted;
    const QString utf8_in_gbk = "这一行是 UTF-8 编码，文件的其他行却是 GB18030/GBK" + pasted;
    const QStringList names = {"王芳", "李娜", "张伟", "刘洋", "陈静"};
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList faults;
    } cases[] = {
        {"a GBK name valid as UTF-8 in a UTF-8 file", encoded("UTF-8", names) + encoded("GB18030", {"谢平"}),
         {"名单.txt:6: " + gbk_in_utf8}},
        {"a GBK name in a UTF-8 file", encoded("UTF-8", names.mid(0, 2)) + encoded("GB18030", {"谢婷"}) + encoded("UTF-8", names.mid(2)),
         {"名单.txt:3: " + gbk_in_utf8}},
        {"a UTF-8 name in a GBK file", encoded("GB18030", names) + encoded("UTF-8", {"欧阳娜娜"}), {"名单.txt:6: " + utf8_in_gbk}},
        {"a UTF-8 name that reads as GBK without a fault of bytes", encoded("GB18030", names) + encoded("UTF-8", {"张伟伟"}),
         {"名单.txt:6: " + utf8_in_gbk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NamesRead read = read_names_text("名单.txt", c.bytes, true);
        EXPECT_EQ(read.faults, c.faults);
        EXPECT_EQ(read.names, names);
    }
}

TEST(NamesEncoding, ReadsFiftyThousandLinesWholeAndNoMore)
{
    const struct {
        int comments;       // lines of "#" before the name
        QStringList names;
        QStringList faults;
    } cases[] = {
        {49999, {"张三"}, {}},
        {50000, {}, {"名单.txt: 文件超过 50000 行，不像是一个名单文件"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comments);
        const NamesRead read = read_names_text("名单.txt", QByteArray("#\n").repeated(c.comments) + "张三\n");
        EXPECT_EQ(read.names, c.names);
        EXPECT_EQ(read.faults, c.faults);
    }
}
