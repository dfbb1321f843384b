// libFuzzer target for the .csv and text names files: any bytes are read
// as both, within their bounds, and give a names read that holds together.
#include "csv_reader.h"
#include "name_column.h"
#include "names_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const names::SheetRead sheet = names::read_csv(bytes);
    if (sheet.fault.isEmpty())
        check_names_read(names::names_from_sheet(QStringLiteral("名单.csv"), sheet.sheet, false), QStringLiteral("名单.csv"));
    check_names_read(names::read_names_text(QStringLiteral("名单.txt"), bytes), QStringLiteral("名单.txt"));
    return 0;
}
