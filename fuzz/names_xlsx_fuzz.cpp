// libFuzzer target for .xlsx names files. The first byte chooses: the rest
// as a whole archive, or cut at NUL bytes into the XML parts of a workbook
// that this target packs (stored, so that the XML reaches the reader as
// the fuzzer wrote it).
#include "name_column.h"
#include "names_check.h"
#include "xlsx_reader.h"

#include <zip.h>

#include <cstdint>
#include <vector>

namespace {

const char* const part_names[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
                                  "xl/_rels/workbook.xml.rels", "_rels/.rels"};

QByteArray packed(const QList<QByteArray>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(part_names)); ++i) {
        zip_source_t* part = zip_source_buffer(archive, parts[i].constData(), zip_uint64_t(parts[i].size()), 0);
        const zip_int64_t index = zip_file_add(archive, part_names[i], part, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(stat.size));
        zip_source_read(buffer, bytes.data(), stat.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const names::SheetRead sheet = names::read_xlsx_bytes(data[0] & 1 ? packed(rest.split('\0')) : rest);
    if (sheet.fault.isEmpty())
        check_names_read(names::names_from_sheet(QStringLiteral("名单.xlsx"), sheet.sheet, false), QStringLiteral("名单.xlsx"));
    return 0;
}
