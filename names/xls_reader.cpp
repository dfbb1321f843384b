/*
 * Reads the first sheet of an .xls workbook by running a separate helper program and parsing the
 * bytes it writes. read_xls_file first checks the file against xls_file_most, then runs xls_helper
 * with a wall-time limit and an output cap of answer_most. Only a run that exits with status 0 has
 * its output passed to read_xls_answer. AnswerReader walks that answer once, front to back: the
 * magic, one sheet record, then cell records, and finally an end tag or a single fault record.
 * Every failure, whether from the helper or from a malformed answer, becomes a SheetRead with an
 * empty sheet and a Chinese message.
 */
#include "xls_reader.h"

#include "known_folders.h"

#include "file_bytes.h"
#include "helper_run.h"
#include "system_words.h"
#include "xls_answer.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace names {

namespace {

using xls_answer::Cause;
using xls_answer::Fault;

// Suffix added to the messages that blame the file rather than the installation.
const QString again = QStringLiteral("；请在表格程序里打开它，另存为新的 .xlsx 文件再试");

// The most a helper within the limits can write: every character three
// bytes of UTF-8, every cell its frame.
constexpr qint64 answer_most = 3 * most_text + 16 * qint64(most_cells) + 4096;

// Turns the helper's cause byte into the part of a message that says why. Causes without their own
// words, Cause::other among them, show the helper's numeric code.
QString cause_words(Cause cause, qint32 code)
{
    switch (cause) {
    case Cause::not_found:
        return QStringLiteral("文件不存在");
    case Cause::charset:
        return QStringLiteral("里面的文字无法转换，文件可能已损坏");
    case Cause::memory:
        return QStringLiteral("读取它要的内存太多，文件可能已损坏");
    case Cause::not_xls:
        return QStringLiteral("不是 .xls 表格，或文件已损坏");
    default:
        return QStringLiteral("不是 .xls 表格，或文件已损坏（错误号 %1）").arg(code);
    }
}

QString fault_words(Fault fault, Cause cause, qint32 code)
{
    switch (fault) {
    case Fault::open:
        return QStringLiteral("打不开这个 .xls 表格：") + cause_words(cause, code) + again;
    case Fault::password:
        return QStringLiteral("这个 .xls 表格设了密码；请在表格程序里去掉密码后另存一份");
    case Fault::no_sheet:
        return QStringLiteral("表格里没有工作表，文件可能已损坏") + again;
    case Fault::select:
        return QStringLiteral("读不了第一个工作表：") + cause_words(cause, code) + again;
    case Fault::dimensions:
        return cause_words(cause, code) + again;
    case Fault::too_large:
        return too_large_fault();
    case Fault::too_much_text:
        return too_much_text_fault();
    }
    return {};
}

// The answer read front to back; every read checks what is left.
class AnswerReader {
public:
    explicit AnswerReader(const QByteArray& answer) : answer_(answer) {}

    // The sheet tag is accepted once, and only before any cell. A cell before it, a second sheet
    // tag or an unknown tag makes the answer wrong. The text counter spans all cells, so most_text
    // bounds the whole sheet, not each cell.
    SheetRead read()
    {
        if (!answer_.startsWith(QByteArray(xls_answer::magic.data(), qsizetype(xls_answer::magic.size()))))
            return wrong();
        at_ = qsizetype(xls_answer::magic.size());
        SheetRead read;
        qint64 text = 0;
        bool sheet = false;
        for (;;) {
            // Set before each tag, so a failure anywhere inside the record reports where that
            // record began. For example, a cell starting at byte 70 whose text is cut short at
            // byte 90 reports 70.
            record_ = at_;
            const std::optional<quint8> tag = byte();
            if (!tag)
                return wrong();
            if (*tag == xls_answer::end) {
                // Moved past the end tag, so any trailing bytes are reported at the first byte
                // after it. An answer is accepted only if the end tag is its last byte.
                record_ = at_;
                return at_ == answer_.size() ? read : wrong();
            }
            // A fault record may follow the sheet or cells; whatever was read so far is dropped in
            // favour of the fault's message.
            if (*tag == xls_answer::fault)
                return fault();
            if (*tag == xls_answer::sheet && !sheet) {
                sheet = true;
                if (!sheet_of(read.sheet))
                    return wrong();
            } else if (*tag == xls_answer::cell && sheet) {
                if (!cell_of(read.sheet, text))
                    return wrong();
            } else {
                return wrong();
            }
        }
    }

private:
    // Names the record that is out of form by its first byte.
    SheetRead wrong() const
    {
        return {{}, QStringLiteral("读取 .xls 表格的程序交回的内容有误（第 %1 个字节），请重新安装成长记录").arg(record_)};
    }

    std::optional<quint8> byte()
    {
        if (at_ >= answer_.size())
            return std::nullopt;
        return quint8(answer_[at_++]);
    }

    // Little-endian, four bytes; nullopt when fewer than four remain, leaving at_ unchanged.
    std::optional<quint32> u32()
    {
        if (answer_.size() - at_ < 4)
            return std::nullopt;
        quint32 n = 0;
        for (int i = 0; i < 4; ++i)
            n |= quint32(quint8(answer_[at_ + i])) << (8 * i);
        at_ += 4;
        return n;
    }

    // A u32 byte length, then that many UTF-8 bytes. The length is checked against what remains
    // before slicing. The stateless decoder reports invalid sequences through hasError, and that
    // makes the record wrong.
    std::optional<QString> text()
    {
        const std::optional<quint32> length = u32();
        if (!length || *length > quint32(answer_.size() - at_))
            return std::nullopt;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = utf8(QByteArrayView(answer_).sliced(at_, qsizetype(*length)));
        if (utf8.hasError())
            return std::nullopt;
        at_ += qsizetype(*length);
        return decoded;
    }

    // Sheet record: sheet count, hidden count, index of the sheet read, then its name. The checks
    // keep 1 <= sheets <= 0xFFFF, hidden <= sheets and index < sheets, so the int casts cannot
    // overflow. sheets_note is told whether the sheet read is the first one; a non-empty result is
    // kept as a note.
    bool sheet_of(Sheet& sheet)
    {
        const std::optional<quint32> sheets = u32();
        const std::optional<quint32> hidden = u32();
        const std::optional<quint32> index = u32();
        const std::optional<QString> name = text();
        if (!sheets || !hidden || !index || !name || *sheets == 0 || *sheets > 0xFFFF || *hidden > *sheets || *index >= *sheets)
            return false;
        sheet.how_read = QStringLiteral("工作表“%1”").arg(*name);
        if (const QString note = sheets_note(*name, int(*sheets), int(*hidden), *index == 0); !note.isEmpty())
            sheet.notes << note;
        return true;
    }

    // Cell record: row, column, a number flag that must be 0 or 1, then the text. Row and column
    // are 1-based and bounded by most_rows and most_columns. The cell count stops at most_cells,
    // and the running text length, counted in UTF-16 units, stops at most_text.
    bool cell_of(Sheet& sheet, qint64& text_so_far)
    {
        const std::optional<quint32> row = u32();
        const std::optional<quint32> column = u32();
        const std::optional<quint8> number = byte();
        const std::optional<QString> written = text();
        if (!row || !column || !number || !written || *row < 1 || *row > quint32(most_rows) || *column < 1
            || *column > quint32(most_columns) || *number > 1 || sheet.cells.size() >= std::size_t(most_cells))
            return false;
        text_so_far += written->size();
        if (text_so_far > most_text)
            return false;
        sheet.cells.push_back({int(*row), int(*column), *written, *number == 1});
        return true;
    }

    // The fault record must come last: fault byte, cause byte, code, then an end tag exactly at
    // the end of the answer. Only fault values from Fault::open to Fault::too_much_text, and
    // causes up to Cause::other, are cast into the enums.
    SheetRead fault()
    {
        const std::optional<quint8> fault = byte();
        const std::optional<quint8> cause = byte();
        const std::optional<quint32> code = u32();
        const std::optional<quint8> end = byte();
        if (!fault || !cause || !code || end != quint8(xls_answer::end) || at_ != answer_.size() || *fault < quint8(Fault::open)
            || *fault > quint8(Fault::too_much_text) || *cause > quint8(Cause::other))
            return wrong();
        return {{}, fault_words(Fault(*fault), Cause(*cause), qint32(*code))};
    }

    // Borrowed, so the array must outlive the reader; read_xls_answer keeps the reader only for
    // one expression.
    const QByteArray& answer_;
    qsizetype at_ = 0;
    qsizetype record_ = 0;
};

// Message for a run that did not end with exit status 0. An exit with a non-zero status falls
// through to the last message, which shows that status.
QString helper_fault(const HelperRun& run)
{
    const QString program = QDir::toNativeSeparators(xls_helper);
    switch (run.end) {
    case HelperRun::End::not_started:
        return QStringLiteral("无法启动读取 .xls 表格的程序“%1”：%2；请重新安装成长记录").arg(program, scores::system_words(run.status));
    case HelperRun::End::timed_out:
        return QStringLiteral("读取这个 .xls 表格超过 %1 秒，文件可能已损坏").arg(xls_helper_seconds) + again;
    case HelperRun::End::too_much:
        return QStringLiteral("读取 .xls 表格的程序交回的内容超过 %1，请重新安装成长记录").arg(size_words(answer_most));
    case HelperRun::End::signalled:
        return QStringLiteral("读取这个 .xls 表格时出错（读取的程序被信号 %1 终止），文件可能已损坏").arg(run.status) + again;
    case HelperRun::End::exited:
        break;
    }
    return QStringLiteral("读取这个 .xls 表格时出错（读取的程序的退出码是 %1），文件可能已损坏").arg(run.status) + again;
}

} // namespace

// The running program's folder, then the build-time relative folder, then the helper's file name;
// cleanPath folds any ".." in the relative folder.
QString default_xls_helper()
{
    const QString program = QString::fromStdString(platform::program_file());
    return QDir::cleanPath(QFileInfo(program).path() + QStringLiteral("/" CHENGZHANG_XLS_HELPER_FROM_PROGRAM "/")
                           + QLatin1StringView(xls_answer::helper_name.data(), qsizetype(xls_answer::helper_name.size())));
}

// unreadable_fault runs first, with the xls_file_most limit, so a missing or oversized file is
// reported before any process is started.
SheetRead read_xls_file(const QString& path)
{
    if (const QString fault = unreadable_fault(path, xls_file_most); !fault.isEmpty())
        return {{}, fault};
    const HelperRun run = run_helper(xls_helper, path, xls_helper_seconds, answer_most);
    if (run.end != HelperRun::End::exited || run.status != 0)
        return {{}, helper_fault(run)};
    return read_xls_answer(run.out);
}

SheetRead read_xls_answer(const QByteArray& answer)
{
    return AnswerReader(answer).read();
}

} // namespace names
