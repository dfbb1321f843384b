// chengzhang-xls-reader FILE: the first sheet of an .xls workbook, read
// through libfreexl and written on standard output as xls_answer.h frames
// it. A program of its own: libfreexl trusts the file's counts and crashes
// on broken records, and the class window, a threaded process, must not
// run it in a forked copy of itself. It bounds its own memory and time;
// the names reader bounds the rest.
#include "sheet_limits.h"
#include "xls_answer.h"
#include "xls_visibility.h"

#include "process_limits.h"
#include "program_arguments.h"
#include "standard_streams.h"

#include <freexl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using names::xls_answer::Cause;
using names::xls_answer::Fault;

// What it may use beyond what it holds at its start (the libraries, and a
// sanitizer's reservations in such a build), and for how long.
constexpr std::uint64_t memory_most = 48 * 1024 * 1024;
constexpr unsigned cpu_seconds = 10;

void put_u32(std::uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        std::putchar(int((n >> (8 * i)) & 0xFF));
}

void put_text(const std::string& text)
{
    put_u32(std::uint32_t(text.size()));
    std::fwrite(text.data(), 1, text.size(), stdout);
}

Cause cause_of(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return Cause::not_found;
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return Cause::charset;
    case FREEXL_INSUFFICIENT_MEMORY:
        return Cause::memory;
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return Cause::not_xls;
    default:
        return code == FREEXL_OK ? Cause::none : Cause::other;
    }
}

void put_fault(Fault fault, int code = FREEXL_OK)
{
    std::putchar(names::xls_answer::fault);
    std::putchar(int(fault));
    std::putchar(int(cause_of(code)));
    put_u32(std::uint32_t(code));
    std::putchar(names::xls_answer::end);
}

// UTF-16 units of UTF-8 text: one a character, two beyond the BMP.
std::int64_t units_of(const std::string& text)
{
    std::int64_t units = 0;
    for (const char c : text)
        units += ((c & 0xC0) != 0x80 ? 1 : 0) + ((c & 0xF8) == 0xF0 ? 1 : 0);
    return units;
}

bool cell_text(const FreeXL_CellValue& value, std::string& text, bool& number)
{
    char written[32];
    number = true;
    switch (value.type) {
    case FREEXL_CELL_INT:
        text = std::to_string(value.value.int_value);
        return true;
    case FREEXL_CELL_DOUBLE:
        std::snprintf(written, sizeof written, "%.15g", value.value.double_value);
        text = written;
        return true;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        text = value.value.text_value ? value.value.text_value : "";
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        number = false;
        text = value.value.text_value ? value.value.text_value : "";
        return true;
    default:
        return false;
    }
}

void put_cells(const void* book)
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int code = freexl_worksheet_dimensions(book, &rows, &columns); code != FREEXL_OK) {
        put_fault(Fault::dimensions, code);
        return;
    }
    std::int64_t units = 0;
    int cells = 0;
    std::string text;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            bool number = false;
            if (freexl_get_cell_value(book, r, c, &value) != FREEXL_OK || !cell_text(value, text, number))
                continue;
            if (r >= unsigned(names::most_rows) || c >= unsigned(names::most_columns) || ++cells > names::most_cells) {
                put_fault(Fault::too_large);
                return;
            }
            if ((units += units_of(text)) > names::most_text) {
                put_fault(Fault::too_much_text);
                return;
            }
            std::putchar(names::xls_answer::cell);
            put_u32(r + 1);
            put_u32(c + 1u);
            std::putchar(number ? 1 : 0);
            put_text(text);
        }
    }
    std::putchar(names::xls_answer::end);
}

// The first visible sheet, as the spreadsheet programs show it; the hidden
// ones counted.
struct Choice {
    unsigned short index = 0;
    unsigned int hidden = 0;
};

Choice visible_sheet(const char* path, unsigned int sheets)
{
    const std::vector<std::uint8_t> states = names::xls_sheet_states(path);
    Choice choice;
    if (states.size() != sheets || sheets > 0xFFFF)
        return choice;
    bool found = false;
    for (unsigned short i = 0; i < sheets; ++i) {
        choice.hidden += states[i] != 0 ? 1 : 0;
        if (states[i] == 0 && !found) {
            choice.index = i;
            found = true;
        }
    }
    return choice;
}

void put_sheet(const void* book, unsigned int sheets, Choice choice)
{
    const char* name = nullptr;
    if (freexl_get_worksheet_name(book, choice.index, &name) != FREEXL_OK) {
        put_fault(Fault::no_sheet);
        return;
    }
    if (const int code = freexl_select_active_worksheet(book, choice.index); code != FREEXL_OK) {
        put_fault(Fault::select, code);
        return;
    }
    std::putchar(names::xls_answer::sheet);
    put_u32(sheets);
    put_u32(choice.hidden);
    put_u32(choice.index);
    put_text(name ? name : "");
    put_cells(book);
}

void put_workbook(const char* path)
{
    const void* book = nullptr;
    if (const int code = freexl_open(path, &book); code != FREEXL_OK) {
        put_fault(Fault::open, code);
        return;
    }
    unsigned int password = 0;
    unsigned int sheets = 0;
    if (freexl_get_info(book, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        put_fault(Fault::password);
    else if (freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        put_fault(Fault::no_sheet);
    else
        put_sheet(book, sheets, visible_sheet(path, sheets));
    freexl_close(book);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.xls\n", argv[0]);
        return 2;
    }
    platform::limit_this_process(memory_most, cpu_seconds);
    platform::binary_standard_output();
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    std::fwrite(names::xls_answer::magic.data(), 1, names::xls_answer::magic.size(), stdout);
    // The file's name as the library's fopen takes it; a name that cannot
    // be written so (rare characters on Windows) is a file it cannot open.
    const std::string path = platform::narrow_path(platform::utf8_arguments(argc, argv)[1]);
    put_workbook(path.c_str());
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
