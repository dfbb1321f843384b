/*
 * Reads one entry of a zip archive as XML, a chunk at a time. The constructor looks the entry up,
 * refuses it if its stated size exceeds the limit, and opens it. next() then pulls tokens from the
 * QXmlStreamReader and calls feed() for another 64 KiB chunk whenever the parser runs out of data.
 * fail() keeps only the first fault, so failures that follow from it do not hide the original
 * cause.
 */
#include "xlsx_part.h"

#include "file_bytes.h"
#include "system_words.h"

#include <array>
#include <cerrno>

namespace names {

namespace {

constexpr int deepest = 64;

} // namespace

// ZIP_ER_READ reads errno, so this is called right after the failing libzip call, before anything
// else can change it.
QString zip_words(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("不是 .xlsx 表格（不是 zip 格式）");
    case ZIP_ER_INCONS:
        return QStringLiteral("文件结构前后矛盾");
    case ZIP_ER_CRC:
        return QStringLiteral("数据的校验和不符");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("用了不支持的压缩或加密方式");
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("文件设了密码；请在表格程序里去掉密码后另存一份");
    case ZIP_ER_READ:
        return QStringLiteral("读取出错：") + scores::system_words(errno);
    default:
        return QStringLiteral("文件已损坏，或不是 .xlsx 表格（错误号 %1）").arg(code);
    }
}

XlsxPart::XlsxPart(zip_t* archive, const QString& name, qint64 most) : name_(name), most_(most)
{
    const QByteArray path = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An absent entry leaves exists_ false and file_ null, so next() returns false with no fault.
    if (zip_stat(archive, path.constData(), 0, &stat) != 0)
        return;
    exists_ = true;
    // The stated size is checked only when libzip marks it valid; feed() counts the real bytes
    // either way.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(most_)) {
        fail(QStringLiteral("解压后有 %1，超过 %2").arg(size_words(qint64(stat.size))).arg(size_words(most_)));
        return;
    }
    file_ = zip_fopen(archive, path.constData(), 0);
    if (!file_)
        fail(QStringLiteral("打不开：") + zip_words(zip_error_code_zip(zip_get_error(archive))));
}

XlsxPart::~XlsxPart()
{
    if (file_)
        zip_fclose(file_);
}

void XlsxPart::fail(const QString& cause)
{
    if (fault_.isEmpty())
        fault_ = QStringLiteral("表格文件的“%1”部分%2").arg(name_, cause);
}

// The archive's bytes come in chunks; the count stops a part that unpacks
// to more than its entry claimed.
bool XlsxPart::feed()
{
    std::array<char, 64 * 1024> chunk;
    const zip_int64_t got = zip_fread(file_, chunk.data(), chunk.size());
    if (got < 0) {
        fail(QStringLiteral("已损坏：") + zip_words(zip_error_code_zip(zip_file_get_error(file_))));
        return false;
    }
    // A read of 0 bytes means end of data. It still passes the count check, then returns false, so
    // next() reports the part as cut off.
    read_ += got;
    if (read_ > most_) {
        fail(QStringLiteral("解压后超过 %1").arg(size_words(most_)));
        return false;
    }
    if (got == 0)
        return false;
    xml_.addData(QByteArray(chunk.data(), qsizetype(got)));
    return true;
}

bool XlsxPart::next()
{
    if (!file_ || !fault_.isEmpty())
        return false;
    for (;;) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::EndDocument)
            return false;
        if (token == QXmlStreamReader::DTD) {
            fail(QStringLiteral("含有文档类型声明，不是表格程序写的"));
            return false;
        }
        // depth_ counts open elements, so the 65th nested start element fails.
        if (token == QXmlStreamReader::StartElement && ++depth_ > deepest) {
            fail(QStringLiteral("嵌套超过 %1 层，不是表格程序写的").arg(deepest));
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth_;
        if (token != QXmlStreamReader::Invalid)
            return true;
        // Invalid with PrematureEndOfDocumentError only means the parser needs more bytes; any
        // other error is a broken document.
        if (xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
            fail(QStringLiteral("已损坏（第 %1 行第 %2 个字符有错）").arg(xml_.lineNumber()).arg(xml_.columnNumber()));
            return false;
        }
        if (!feed()) {
            fail(QStringLiteral("已损坏（在第 %1 行中断）").arg(xml_.lineNumber()));
            return false;
        }
    }
}

} // namespace names
