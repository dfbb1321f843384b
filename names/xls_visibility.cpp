/*
 * Finds the hidden state of each sheet in an .xls file without libfreexl. CompoundFile opens the
 * file as a compound document. Its workbook_start reads the 512-byte header, builds the sector
 * allocation table from the header's list and its chain of further lists, and reads the directory
 * to find the Workbook or Book stream. It returns at most 1 MiB of that stream, taken from regular
 * sectors or from the mini stream. workbook_start must run first, because it sets the file size,
 * sector size and table that every later read uses. xls_sheet_states then walks the stream's
 * records up to the first EOF record, and any failure yields an empty vector.
 */
#include "xls_visibility.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace names {

namespace {

// Loops continue only while a value is below this, so 0xFFFFFFFF also ends a chain.
constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
// The sheet records come before the shared strings and every sheet's
// cells: the start of the workbook stream holds them.
constexpr std::size_t stream_read_most = 1024 * 1024;

// Little-endian readers with no bounds check of their own.
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16
           | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// The compound file: its sectors, their allocation table, its streams.
class CompoundFile {
public:
    // If the file fails to open, file_ stays null; unique_ptr calls fclose only for a non-null
    // pointer, and workbook_start returns nullopt at once.
    explicit CompoundFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb"), std::fclose) {}

    std::optional<std::vector<std::uint8_t>> workbook_start()
    {
        if (!file_ || std::fseek(file_.get(), 0, SEEK_END) != 0)
            return std::nullopt;
        // The file size, taken with fseek to the end and ftell, bounds every later offset, chain
        // length and hop count.
        const long size = std::ftell(file_.get());
        if (size < 0)
            return std::nullopt;
        size_ = std::size_t(size);
        std::vector<std::uint8_t> header;
        // The header must be the full first 512 bytes and start with the compound file's
        // eight-byte signature.
        if (!read_at(0, 512, header) || std::memcmp(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
            return std::nullopt;
        // Sector size as a power of two: 9 gives 512 bytes and 12 gives 4096; nothing else is
        // accepted.
        const std::uint16_t shift = u16_at(header, 0x1E);
        if (shift != 9 && shift != 12)
            return std::nullopt;
        sector_ = std::size_t(1) << shift;
        if (!read_table(header))
            return std::nullopt;
        const std::optional<Entries> entries = directory(u32_at(header, 0x30));
        if (!entries)
            return std::nullopt;
        const std::size_t most = std::min<std::size_t>(entries->workbook.size, stream_read_most);
        // A stream smaller than the cutoff in the header's field at 0x38 lives in the mini stream;
        // larger ones live in regular sectors.
        if (entries->workbook.size >= u32_at(header, 0x38))
            return read_chain(entries->workbook.start, most);
        // A small workbook (LibreOffice's) lives in the mini stream: sectors
        // of 64 bytes inside the root entry's stream, with a table of their own.
        const std::optional<std::vector<std::uint8_t>> mini = read_chain(entries->root.start, entries->root.size);
        // The mini table is itself a regular chain, starting at the header's field at 0x3C, read
        // up to the file's size.
        const std::optional<std::vector<std::uint8_t>> mini_table = read_chain(u32_at(header, 0x3C), size_);
        if (!mini || !mini_table)
            return std::nullopt;
        return mini_chain(*mini, *mini_table, entries->workbook.start, most);
    }

private:
    bool read_at(std::size_t offset, std::size_t length, std::vector<std::uint8_t>& out)
    {
        if (offset > size_ || length > size_ - offset)
            return false;
        out.resize(length);
        return std::fseek(file_.get(), long(offset), SEEK_SET) == 0 && std::fread(out.data(), 1, length, file_.get()) == length;
    }

    bool read_sector(std::uint32_t sector, std::vector<std::uint8_t>& out)
    {
        // Sector n starts at (n + 1) times the sector size, because the header takes the first
        // slot: with 512-byte sectors, sector 3 is at 2048.
        return read_at((std::size_t(sector) + 1) * sector_, sector_, out);
    }

    // The allocation table, from the sectors the header and its chain of
    // further lists (DIFAT) name.
    bool read_table(const std::vector<std::uint8_t>& header)
    {
        std::vector<std::uint32_t> table_sectors;
        // The header itself lists the first 109 table sectors, starting at 0x4C.
        for (std::size_t i = 0; i < 109; ++i)
            table_sectors.push_back(u32_at(header, 0x4C + 4 * i));
        std::vector<std::uint8_t> sector;
        std::uint32_t next = u32_at(header, 0x44);
        // Each further list fills a sector with entries and ends with the next list's sector
        // number; with 512-byte sectors, the inner loop takes 127 entries from each. Hops are
        // capped by the number of sectors the file holds, so a looping chain ends with false.
        for (std::size_t hops = 0; next < end_of_chain; ++hops) {
            if (hops > size_ / sector_ || !read_sector(next, sector))
                return false;
            for (std::size_t i = 0; i + 4 < sector_; i += 4)
                table_sectors.push_back(u32_at(sector, i));
            next = u32_at(sector, sector_ - 4);
        }
        // The header's count of table sectors is cut to the number listed, so an inflated count
        // cannot index past the list.
        const std::size_t count = std::min<std::size_t>(u32_at(header, 0x2C), table_sectors.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (!read_sector(table_sectors[i], sector))
                return false;
            for (std::size_t at = 0; at < sector_; at += 4)
                table_.push_back(u32_at(sector, at));
        }
        return true;
    }

    // At most `most` bytes of the chain that begins at `start`.
    std::optional<std::vector<std::uint8_t>> read_chain(std::uint32_t start, std::size_t most)
    {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> sector;
        // Follows table_ from start, appending whole sectors until most bytes are held. at is
        // checked against the table before the next hop reads table_[at]. A chain that gathers
        // more sectors than the file holds fails, which ends cycles. The final resize cuts the
        // result to most bytes or to the whole chain.
        for (std::uint32_t at = start; at < end_of_chain && bytes.size() < most; at = table_[at]) {
            if (at >= table_.size() || bytes.size() / sector_ > size_ / sector_ || !read_sector(at, sector))
                return std::nullopt;
            bytes.insert(bytes.end(), sector.begin(), sector.end());
        }
        bytes.resize(std::min(bytes.size(), most));
        return bytes;
    }

    struct Stream {
        std::uint32_t start = 0;
        std::uint32_t size = 0;
    };
    struct Entries {
        Stream root;       // the mini stream's container
        Stream workbook;   // "Workbook" (BIFF8) or "Book" (BIFF5)
    };

    // Directory entries are 128 bytes each, and the first is the root, whose start and size locate
    // the mini stream. A name is stored as UTF-16 with its byte length, terminator included, at
    // 0x40. Only the low byte of each unit is kept, at most 32 units; "Workbook" has length 18 and
    // yields 8 characters. Type 2 marks a stream, and the first stream named Workbook or Book is
    // taken.
    std::optional<Entries> directory(std::uint32_t start)
    {
        const std::optional<std::vector<std::uint8_t>> entries = read_chain(start, size_);
        if (!entries || entries->size() < 128)
            return std::nullopt;
        Entries found{{u32_at(*entries, 0x74), u32_at(*entries, 0x78)}, {}};
        for (std::size_t at = 128; at + 128 <= entries->size(); at += 128) {
            const std::uint16_t name_bytes = u16_at(*entries, at + 0x40);
            std::string name;
            for (std::size_t i = 0; i + 2 < name_bytes && i < 64; i += 2)
                name += char((*entries)[at + i]);
            if ((*entries)[at + 0x42] == 2 && (name == "Workbook" || name == "Book")) {
                found.workbook = {u32_at(*entries, at + 0x74), u32_at(*entries, at + 0x78)};
                return found;
            }
        }
        return std::nullopt;
    }

    // Like read_chain, but over 64-byte sectors held in mini, with table given as raw bytes of
    // four-byte entries: mini sector n is bytes n*64 to n*64+63. The entry and the sector must
    // both lie within their vectors. Collecting more bytes than mini holds ends a cycle with
    // nullopt.
    static std::optional<std::vector<std::uint8_t>> mini_chain(const std::vector<std::uint8_t>& mini,
                                                               const std::vector<std::uint8_t>& table, std::uint32_t start,
                                                               std::size_t most)
    {
        constexpr std::size_t mini_sector = 64;
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t at = start; at < end_of_chain && bytes.size() < most; at = u32_at(table, std::size_t(at) * 4)) {
            if ((std::size_t(at) + 1) * 4 > table.size() || (std::size_t(at) + 1) * mini_sector > mini.size()
                || bytes.size() > mini.size())
                return std::nullopt;
            bytes.insert(bytes.end(), mini.begin() + std::ptrdiff_t(at * mini_sector), mini.begin() + std::ptrdiff_t((at + 1) * mini_sector));
        }
        bytes.resize(std::min(bytes.size(), most));
        return bytes;
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    // Zero until workbook_start measures the file.
    std::size_t size_ = 0;
    // Replaced from the header before any sector is read.
    std::size_t sector_ = 512;
    std::vector<std::uint32_t> table_;
};

} // namespace

std::vector<std::uint8_t> xls_sheet_states(const std::string& path)
{
    // The temporary CompoundFile closes the file at the end of this statement; only the returned
    // bytes are kept.
    const std::optional<std::vector<std::uint8_t>> stream = CompoundFile(path).workbook_start();
    std::vector<std::uint8_t> states;
    if (!stream)
        return states;
    // Records: type and length, 16 bits each, then the data; the sheet
    // records (0x0085) hold their state in the fifth byte. The workbook's
    // globals end at the first EOF record (0x000A).
    for (std::size_t at = 0; at + 4 <= stream->size();) {
        const std::uint16_t type = u16_at(*stream, at);
        const std::size_t length = u16_at(*stream, at + 2);
        // A record running past the bytes read stops the walk, and that includes one cut off by
        // the 1 MiB limit.
        if (type == 0x000A || at + 4 + length > stream->size())
            break;
        if (type == 0x0085 && length >= 6)
            states.push_back((*stream)[at + 8] & 0x03);
        at += 4 + length;
    }
    return states;
}

} // namespace names
