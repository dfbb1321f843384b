/*
 * Builds the XML parts of a small xlsx package as text and packs them into a zip archive.
 * workbook_of lays out the parts in a fixed order: the package relationships, one worksheet part
 * per sheet, the workbook with its sheet list, the workbook's relationships and the shared
 * strings. workbook_with wraps workbook_of for a single visible sheet. write_xlsx adds the parts
 * in their given order to a truncated archive, and a gtest assertion fails at the first libzip
 * error.
 */
#include "xlsx_parts.h"

#include <gtest/gtest.h>

#include <zip.h>

namespace names_testing {

namespace {

const std::string relationships_head =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
const std::string relationship_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Builds one Relationship element with type appended to the officeDocument relationships
// namespace, so "worksheet" gives .../relationships/worksheet.
std::string relationship(const std::string& id, const std::string& type, const std::string& target)
{
    return R"(<Relationship Id=")" + id + R"(" Type=")" + relationship_type + type + R"(" Target=")" + target + R"("/>)";
}

} // namespace

Parts workbook_of(const std::vector<SheetPart>& sheets, const std::string& strings)
{
    std::string workbook =
        R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    std::string workbook_rels = relationships_head;
    Parts parts{{"_rels/.rels", relationships_head + relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"}};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Sheet i takes the number i+1 as its sheetId, its relationship id and its part name,
        // which keeps all three matched: the second sheet is sheetId 2, rId2 and
        // xl/worksheets/sheet2.xml.
        const std::string n = std::to_string(i + 1);
        // An empty state writes no attribute at all.
        const std::string state = sheets[i].state.empty() ? "" : R"( state=")" + sheets[i].state + '"';
        workbook += R"(<sheet name=")" + sheets[i].name + R"(" sheetId=")" + n + '"' + state + R"( r:id="rId)" + n + R"("/>)";
        workbook_rels += relationship("rId" + n, "worksheet", "worksheets/sheet" + n + ".xml");
        parts.emplace_back("xl/worksheets/sheet" + n + ".xml", sheets[i].content);
    }
    workbook_rels += relationship("rIdStrings", "sharedStrings", "sharedStrings.xml") + "</Relationships>";
    parts.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
    parts.emplace_back("xl/_rels/workbook.xml.rels", workbook_rels);
    parts.emplace_back("xl/sharedStrings.xml", strings);
    return parts;
}

Parts workbook_with(const std::string& sheet, const std::string& strings)
{
    return workbook_of({{"名单", "", sheet}}, strings);
}

void write_xlsx(const std::string& path, const Parts& parts)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << error;
    for (const auto& [name, content] : parts) {
        // With freep 0 the source reads from content without taking it over, and the archive is
        // only written at zip_close, so parts must stay unchanged until the function returns.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        // An empty part stored, not deflated: libzip's deflater for each of
        // ninety thousand parts took most of a test's time.
        if (content.empty()) {
            ASSERT_EQ(zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0), 0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

} // namespace names_testing
