#include "xls_reader.h"

#include "file_bytes.h"
#include "system_words.h"

#include <QDataStream>
#include <QFile>

#include <freexl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace names {

namespace {

const QString again = QStringLiteral("；请在表格程序里打开它，另存为新的 .xlsx 文件再试");

// What the child may use beyond what it shares with this process, and how
// long it may take.
constexpr rlim_t child_memory_most = 48 * 1024 * 1024;
constexpr int child_seconds = 10;
// The most text a sheet's cells may carry back.
constexpr qint64 text_most = 8 * 1024 * 1024;

QString freexl_words(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("里面的文字无法转换，文件可能已损坏");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("读取它要的内存太多，文件可能已损坏");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("不是 .xls 表格，或文件已损坏");
    default:
        return QStringLiteral("不是 .xls 表格，或文件已损坏（错误号 %1）").arg(code);
    }
}

struct Workbook {
    const void* handle = nullptr;
    ~Workbook()
    {
        if (handle)
            freexl_close(handle);
    }
};

Cell cell_of(const FreeXL_CellValue& value, int row, int column)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return {row, column, QString::number(value.value.int_value), true};
    case FREEXL_CELL_DOUBLE:
        return {row, column, QString::number(value.value.double_value, 'g', 15), true};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return {row, column, QString::fromUtf8(value.value.text_value), false};
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return {row, column, QString::fromUtf8(value.value.text_value), true};
    default:
        return {row, column, {}, false};
    }
}

QString too_large()
{
    return QStringLiteral("表格太大（超过 %1 行、%2 列或 %3 格），不像是一个班级的名单")
        .arg(most_rows).arg(most_columns).arg(most_cells);
}

void read_cells(const void* handle, SheetRead& read)
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int code = freexl_worksheet_dimensions(handle, &rows, &columns); code != FREEXL_OK) {
        read.fault = freexl_words(code) + again;
        return;
    }
    qint64 text = 0;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK || value.type == FREEXL_CELL_NULL)
                continue;
            Cell cell = cell_of(value, int(r) + 1, int(c) + 1);
            text += cell.text.size();
            if (r >= unsigned(most_rows) || c >= unsigned(most_columns) || read.sheet.cells.size() >= std::size_t(most_cells)
                || text > text_most) {
                read.fault = too_large();
                return;
            }
            read.sheet.cells.push_back(std::move(cell));
        }
    }
}

bool write_all(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

[[noreturn]] void run_child(const QString& path, int fd)
{
    // The address space the child shares with this process, and a bound
    // above it.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const rlimit memory{rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + child_memory_most, RLIM_INFINITY};
    const rlimit seconds{rlim_t(child_seconds), rlim_t(child_seconds) + 1};
    ::setrlimit(RLIMIT_AS, &memory);
    ::setrlimit(RLIMIT_CPU, &seconds);
    ::_exit(write_all(fd, xls_answer(read_xls_here(path))) ? 0 : 1);
}

qint64 now_ms()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// All the child writes, until it closes the pipe, the answer grows beyond
// what a sheet within the bounds can need, or time is up.
QByteArray answer_from(int fd, bool& in_time)
{
    QByteArray answer;
    const qint64 end = now_ms() + qint64(child_seconds) * 1000 + 2000;
    char chunk[64 * 1024];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int left = int(std::max<qint64>(0, end - now_ms()));
        const int polled = ::poll(&ready, 1, left);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0) {
            in_time = false;
            return answer;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || answer.size() + n > 3 * text_most)
            return answer;
        answer.append(chunk, qsizetype(n));
    }
}

} // namespace

SheetRead read_xls_here(const QString& path)
{
    SheetRead read;
    Workbook book;
    if (const int code = freexl_open(QFile::encodeName(path).constData(), &book.handle); code != FREEXL_OK) {
        book.handle = nullptr;
        read.fault = QStringLiteral("打不开这个 .xls 表格：") + freexl_words(code) + again;
        return read;
    }
    unsigned int sheets = 0;
    const char* name = nullptr;
    if (unsigned int password = 0;
        freexl_get_info(book.handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        read.fault = QStringLiteral("这个 .xls 表格设了密码；请在表格程序里去掉密码后另存一份");
        return read;
    }
    if (freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
        || freexl_get_worksheet_name(book.handle, 0, &name) != FREEXL_OK) {
        read.fault = QStringLiteral("表格里没有工作表，文件可能已损坏") + again;
        return read;
    }
    if (const int code = freexl_select_active_worksheet(book.handle, 0); code != FREEXL_OK) {
        read.fault = QStringLiteral("读不了第一个工作表：") + freexl_words(code) + again;
        return read;
    }
    read.sheet.how_read = QStringLiteral("工作表“%1”").arg(QString::fromUtf8(name ? name : ""));
    if (sheets > 1)
        read.sheet.notes << QStringLiteral("只读了第一个工作表“%1”，其余 %2 个工作表没有读")
                                .arg(QString::fromUtf8(name ? name : ""))
                                .arg(sheets - 1);
    read_cells(book.handle, read);
    return read;
}

SheetRead read_xls_file(const QString& path)
{
    if (const QString fault = unreadable_fault(path, xls_file_most); !fault.isEmpty())
        return {{}, fault};
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return {{}, QStringLiteral("无法读取表格：") + system_words(errno)};
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        return {{}, QStringLiteral("无法读取表格：") + system_words(error)};
    }
    if (child == 0) {
        ::close(pipe_fds[0]);
        run_child(path, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    bool in_time = true;
    const QByteArray answer = answer_from(pipe_fds[0], in_time);
    ::close(pipe_fds[0]);
    if (!in_time)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!in_time)
        return {{}, QStringLiteral("读取这个 .xls 表格超过 %1 秒，文件可能已损坏").arg(child_seconds) + again};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {{}, QStringLiteral("读取这个 .xls 表格时出错，文件可能已损坏") + again};
    return read_xls_answer(answer);
}

QByteArray xls_answer(const SheetRead& read)
{
    QByteArray answer;
    QDataStream out(&answer, QIODevice::WriteOnly);
    out << read.fault << read.sheet.how_read << qint32(read.sheet.notes.size());
    for (const QString& note : read.sheet.notes)
        out << note;
    out << qint32(read.sheet.cells.size());
    for (const Cell& cell : read.sheet.cells)
        out << qint32(cell.row) << qint32(cell.column) << cell.text << cell.number;
    return answer;
}

// Read with the bounds the child kept: a count is read before what it
// counts is, never trusted for an allocation.
SheetRead read_xls_answer(const QByteArray& answer)
{
    QDataStream in(answer);
    SheetRead read;
    qint32 notes = 0;
    in >> read.fault >> read.sheet.how_read >> notes;
    for (qint32 i = 0; i < notes && i < 10 && in.status() == QDataStream::Ok; ++i) {
        QString note;
        in >> note;
        read.sheet.notes << note;
    }
    qint32 cells = 0;
    in >> cells;
    if (notes < 0 || notes > 10 || cells < 0 || cells > most_cells)
        return {{}, QStringLiteral("读取表格时出错") + again};
    for (qint32 i = 0; i < cells && in.status() == QDataStream::Ok; ++i) {
        Cell cell;
        qint32 row = 0;
        qint32 column = 0;
        in >> row >> column >> cell.text >> cell.number;
        if (row < 1 || row > most_rows || column < 1 || column > most_columns)
            return {{}, QStringLiteral("读取表格时出错") + again};
        cell.row = row;
        cell.column = column;
        read.sheet.cells.push_back(std::move(cell));
    }
    if (in.status() != QDataStream::Ok)
        return {{}, QStringLiteral("读取表格时出错") + again};
    return read;
}

} // namespace names
