/*
 * Reads the first visible sheet of an .xlsx file held wholly in memory. read_xlsx_bytes checks the
 * part count that the zip's end record claims, opens the bytes through libzip, and hands the
 * archive to XlsxReader. The reader follows the package's relationships in order. The root
 * relationships name the workbook, the workbook lists its sheets, and the workbook's relationships
 * give the chosen sheet's part and the shared strings. The cells are read last, because their
 * string indexes need the shared strings. Each step stops at the first fault, which refuse()
 * keeps, and read() moves the sheet and fault out.
 */
#include "xlsx_reader.h"

#include "file_bytes.h"
#include "xlsx_part.h"

#include <QFileInfo>

#include <memory>
#include <optional>

namespace names {

namespace {

const QString again = QStringLiteral("；请在表格程序里打开它，另存为新的 .xlsx 文件再试");
// Cap for relationship and workbook parts; shared strings and sheets get xlsx_part_most instead.
constexpr qint64 small_part_most = 1024 * 1024;
constexpr int most_parts = 10000;

QString too_many_parts()
{
    return QStringLiteral("表格文件里有一万多个部分，不是表格程序写的");
}

struct Relationship {
    QString id;
    QString type;
    QString path;   // inside the package
};

// The folder of a part inside the package, whose root is the empty path
// (a relationship's target joins it with a slash only below the root).
QString package_folder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // For example, "xl/workbook.xml" gives "xl", and "a.xml" gives the root's empty path.
    return slash < 0 ? QString() : path.left(slash);
}

// A relationship's target: from the package's root when it begins with
// "/", else from the folder of the part it belongs to.
QString resolved(const QString& folder, const QString& target)
{
    // "." is skipped, and ".." removes the previous part; at the root it is dropped, so the result
    // stays inside the package. From folder "xl", "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml", "../docProps/app.xml" gives "docProps/app.xml", and "/xl/a.xml"
    // gives "xl/a.xml".
    const QString path = target.startsWith(u'/') ? target : folder + u'/' + target;
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != u".") {
            parts << part;
        }
    }
    return parts.join(u'/');
}

QString relationships_of(const QString& part)
{
    const QString folder = package_folder(part);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a root part "a.xml" gives
    // "_rels/a.xml.rels".
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + QFileInfo(part).fileName() + QStringLiteral(".rels");
}

// An attribute named `name` in any namespace: r:id is in one namespace in
// transitional files and another in strict ones.
QString attribute(const QXmlStreamReader& xml, QStringView name)
{
    // The first attribute with that local name wins; if none matches, the result is an empty
    // string.
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

// "AB12" -> column 28, row 12; nullopt when it is not a cell's name.
std::optional<std::pair<int, int>> cell_reference(const QString& name)
{
    // At most three letters are read, with A as 1: for "AB12" the column is 1 * 26 + 2 = 28. A
    // fourth letter or a lower-case start leaves text that does not parse as a row, which gives
    // nullopt, as does a row below 1.
    qsizetype i = 0;
    int column = 0;
    for (; i < name.size() && name[i] >= u'A' && name[i] <= u'Z' && i < 3; ++i)
        column = column * 26 + (name[i].unicode() - u'A' + 1);
    bool ok = false;
    const int row = name.mid(i).toInt(&ok);
    if (i == 0 || !ok || row < 1)
        return std::nullopt;
    return std::pair{column, row};
}

class XlsxReader {
public:
    explicit XlsxReader(zip_t* archive) : archive_(archive) {}

    SheetRead read()
    {
        read_sheet();
        return std::move(read_);
    }

private:
    void read_sheet()
    {
        // libzip's own count after opening; read_xlsx_bytes has already checked the end record's
        // claim.
        if (zip_get_num_entries(archive_, 0) > most_parts) {
            refuse(too_many_parts());
            return;
        }
        const std::optional<QString> workbook = workbook_path();
        if (!workbook)
            return;
        const std::optional<std::pair<QString, QString>> chosen = sheet_to_read(*workbook);
        if (!chosen)
            return;
        const auto& [sheet_name, sheet_id] = *chosen;
        read_.sheet.how_read = QStringLiteral("工作表“%1”").arg(sheet_name);
        QString sheet_path;
        QString strings_path;
        const QString folder = package_folder(*workbook);
        // The sheet's relationship id picks its part, and the last sharedStrings relationship
        // wins. relationships() may have failed, hence the fault check after the loop.
        for (const Relationship& r : relationships(relationships_of(*workbook), folder)) {
            if (r.id == sheet_id)
                sheet_path = r.path;
            if (r.type.endsWith(u"/sharedStrings"))
                strings_path = r.path;
        }
        if (!read_.fault.isEmpty())
            return;
        if (sheet_path.isEmpty()) {
            refuse(QStringLiteral("找不到工作表“%1”的内容").arg(sheet_name) + again);
            return;
        }
        // With no shared strings part, strings_ stays empty, so any cell of type s is refused as
        // referring to a missing string.
        if (!strings_path.isEmpty() && !read_shared_strings(strings_path))
            return;
        read_cells(sheet_path, sheet_name);
    }

    void refuse(const QString& fault)
    {
        if (read_.fault.isEmpty())
            read_.fault = fault;
    }

    bool failed(const XlsxPart& part)
    {
        if (part.fault().isEmpty())
            return false;
        refuse(part.fault() + again);
        return true;
    }

    std::vector<Relationship> relationships(const QString& rels, const QString& folder)
    {
        std::vector<Relationship> found;
        // At most 1000 relationships are kept. A missing .rels part yields none and no fault,
        // because next() on an absent part returns false quietly.
        XlsxPart part(archive_, rels, small_part_most);
        while (part.next())
            if (part.at_start(u"Relationship") && found.size() < 1000)
                found.push_back({attribute(part.xml(), u"Id"), attribute(part.xml(), u"Type"),
                                 resolved(folder, attribute(part.xml(), u"Target"))});
        failed(part);
        return found;
    }

    std::optional<QString> workbook_path()
    {
        for (const Relationship& r : relationships(QStringLiteral("_rels/.rels"), QString()))
            if (r.type.endsWith(u"/officeDocument"))
                return r.path;
        if (!read_.fault.isEmpty())
            return std::nullopt;
        // Reached with no officeDocument relationship and no fault, so the usual workbook path is
        // tried.
        return QStringLiteral("xl/workbook.xml");
    }

    // The first visible sheet's name and relationship id: a workbook may
    // keep last year's list in a hidden sheet before this year's. The
    // other sheets are counted for the note.
    std::optional<std::pair<QString, QString>> sheet_to_read(const QString& workbook)
    {
        XlsxPart part(archive_, workbook, small_part_most);
        if (!part.exists()) {
            refuse(QStringLiteral("不是 .xlsx 表格（里面没有工作簿）") + again);
            return std::nullopt;
        }
        std::optional<std::pair<QString, QString>> first;
        std::optional<std::pair<QString, QString>> visible;
        int sheets = 0;
        int hidden = 0;
        bool visible_first = false;
        while (part.next()) {
            if (!part.at_start(u"sheet"))
                continue;
            const std::pair sheet{attribute(part.xml(), u"name"), attribute(part.xml(), u"id")};
            const QString state = attribute(part.xml(), u"state");
            // A sheet with no state, or with state visible, is shown; any other state counts as
            // hidden.
            const bool shown = state.isEmpty() || state == u"visible";
            hidden += shown ? 0 : 1;
            if (!first)
                first = sheet;
            if (shown && !visible) {
                visible = sheet;
                visible_first = sheets == 0;
            }
            ++sheets;
        }
        if (failed(part))
            return std::nullopt;
        if (!first) {
            refuse(QStringLiteral("表格里没有工作表"));
            return std::nullopt;
        }
        const auto& taken = visible ? *visible : *first;
        // When no sheet is visible, the first sheet is taken and reported to sheets_note as the
        // first.
        if (const QString note = sheets_note(taken.first, sheets, hidden, visible ? visible_first : true); !note.isEmpty())
            read_.sheet.notes << note;
        return taken;
    }

    // The texts of <si> items: their <t> runs, without the phonetic
    // guides of <rPh>.
    bool read_shared_strings(const QString& path)
    {
        XlsxPart part(archive_, path, xlsx_part_most);
        QString text;
        // phonetic counts open rPh elements, so a <t> inside a phonetic guide is skipped; each
        // <si> starts a fresh text, and its <t> runs are joined.
        int phonetic = 0;
        bool in_text = false;
        while (part.next()) {
            if (part.at_start(u"si"))
                text.clear();
            else if (part.at_start(u"rPh"))
                ++phonetic;
            else if (part.at_end(u"rPh"))
                --phonetic;
            else if (part.at_start(u"t"))
                in_text = phonetic == 0;
            else if (part.at_end(u"t"))
                in_text = false;
            else if (in_text && part.xml().isCharacters())
                text += part.xml().text();
            else if (part.at_end(u"si")) {
                // Checked before appending, so at most most_cells strings are ever held.
                if (strings_.size() == most_cells) {
                    refuse(QStringLiteral("表格里的文字超过 %1 条，不像是一个班级的名单").arg(most_cells));
                    return false;
                }
                strings_ << text;
            }
        }
        return !failed(part);
    }

    struct CellAt {
        int row = 0;
        int column = 0;
        QString type;
        QString value;
    };

    // A cell's value as the table holds it: a shared string by its index,
    // an inline string, a formula's text, else a number as written. A
    // shared string is counted at every use: a short file may use one of
    // megabytes in thousands of cells.
    void add(const CellAt& at)
    {
        // An empty value is not a cell, except for an inline string, whose text may be empty.
        if (at.value.isEmpty() && at.type != u"inlineStr")
            return;
        if (at.row > most_rows || at.column > most_columns || read_.sheet.cells.size() >= std::size_t(most_cells)) {
            refuse(too_large_fault());
            return;
        }
        Cell cell{at.row, at.column, at.value, false};
        if (at.type == u"s") {
            bool ok = false;
            const qsizetype index = at.value.toLongLong(&ok);
            if (!ok || index < 0 || index >= strings_.size()) {
                refuse(QStringLiteral("第 %1 行的一格引用了不存在的文字").arg(at.row) + again);
                return;
            }
            cell.text = strings_[index];
        } else {
            // Any type other than inlineStr, str and e is marked as a number, including booleans
            // and cells with no t attribute.
            cell.number = at.type != u"inlineStr" && at.type != u"str" && at.type != u"e";
        }
        text_ += cell.text.size();
        if (text_ > most_text) {
            refuse(too_much_text_fault());
            return;
        }
        read_.sheet.cells.push_back(std::move(cell));
    }

    void read_cells(const QString& path, const QString& sheet_name)
    {
        XlsxPart part(archive_, path, xlsx_part_most);
        if (!part.exists()) {
            refuse(QStringLiteral("找不到工作表“%1”的内容").arg(sheet_name) + again);
            return;
        }
        CellAt at;
        int row = 0;
        bool in_value = false;
        int phonetic = 0;
        // The loop stops at the first fault add() records, leaving the rest of the part unread.
        while (read_.fault.isEmpty() && part.next()) {
            const QXmlStreamReader& xml = part.xml();
            if (part.at_start(u"row")) {
                bool ok = false;
                const int r = attribute(xml, u"r").toInt(&ok);
                // A row without a valid r follows the previous row, so the first such row is row
                // 1.
                row = ok && r > 0 ? r : row + 1;
                at.column = 0;
            } else if (part.at_start(u"c")) {
                const auto reference = cell_reference(attribute(xml, u"r"));
                // A cell without a valid r takes the current row and the column after the previous
                // cell, so three such cells in a new row are columns 1, 2 and 3.
                at = {reference ? reference->second : row, reference ? reference->first : at.column + 1,
                      attribute(xml, u"t"), {}};
            } else if (part.at_start(u"rPh")) {
                ++phonetic;
            } else if (part.at_end(u"rPh")) {
                --phonetic;
            } else if (part.at_start(u"v") || (part.at_start(u"t") && phonetic == 0)) {
                in_value = true;
            } else if (part.at_end(u"v") || part.at_end(u"t")) {
                in_value = false;
            } else if (in_value && xml.isCharacters()) {
                at.value += xml.text();
            } else if (part.at_end(u"c")) {
                add(at);
            }
        }
        failed(part);
    }

    zip_t* archive_;
    SheetRead read_;
    QStringList strings_;
    qint64 text_ = 0;   // in the cells so far
};

SheetRead read_archive(zip_t* archive)
{
    // zip_close runs once read() returns, after every string has been copied out into the sheet.
    const std::unique_ptr<zip_t, int (*)(zip_t*)> closing(archive, zip_close);
    return XlsxReader(archive).read();
}

SheetRead opening_fault(int code)
{
    return {{}, QStringLiteral("打不开这个 .xlsx 表格：") + zip_words(code) + again};
}

// How many parts the archive's end record claims, 0 where there is none or
// it leaves the count to a zip64 record (libzip counts those). Read before
// libzip takes the whole directory into memory, an entry at a time.
int claimed_parts(const QByteArray& bytes)
{
    // The end record is at least 22 bytes and may be followed by a comment of up to 65535 bytes,
    // so the search runs backwards over that span. The entry total is the 16-bit little-endian
    // field at offset 10.
    constexpr qsizetype end_record = 22;
    const qsizetype last = bytes.size() - end_record;
    for (qsizetype at = last; at >= 0 && at >= last - 0xFFFF; --at)
        if (bytes.at(at) == 'P' && bytes.mid(at, 4) == "PK\x05\x06")
            return int(uchar(bytes.at(at + 10))) | int(uchar(bytes.at(at + 11))) << 8;
    return 0;
}

} // namespace

SheetRead read_xlsx_file(const QString& path)
{
    // read_file_bytes refuses files over xlsx_file_most before any unzipping.
    const FileBytes in = read_file_bytes(path, xlsx_file_most);
    if (!in.fault.isEmpty())
        return {{}, in.fault};
    return read_xlsx_bytes(in.bytes);
}

SheetRead read_xlsx_bytes(const QByteArray& bytes)
{
    if (claimed_parts(bytes) > most_parts)
        return {{}, too_many_parts()};
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0, libzip reads the buffer in place without owning it. bytes therefore has to
    // outlive the archive, and it does, because read_archive finishes inside this call.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // After a failed open the source still belongs to the caller; after a successful one, the
        // archive owns it and zip_close frees it.
        if (source)
            zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        return opening_fault(code);
    }
    zip_error_fini(&error);
    return read_archive(archive);
}

} // namespace names
