// libFuzzer target for .xls names files. libfreexl runs in a helper program
// of its own (it crashes on broken records: within a few dozen inputs when
// fuzzed here); what reaches this process is the helper's answer, so the
// answer's reader and the names of its sheet are fuzzed, from the answers
// for LibreOffice's files (chengzhang-xls-reader tests/names/class.xls).
#include "name_column.h"
#include "names_check.h"
#include "xls_reader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    const names::SheetRead sheet = names::read_xls_answer(answer);
    if (sheet.fault.isEmpty())
        check_names_read(names::names_from_sheet(QStringLiteral("名单.xls"), sheet.sheet, false), QStringLiteral("名单.xls"));
    return 0;
}
