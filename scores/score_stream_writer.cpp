/*
 * Encodes a ScoreTable into the stream that score_stream_reader.cpp accepts. It writes the version
 * code, a new-table code, then each entry as a name item and a score item, and ends with a stop
 * code. A single entry is stored by set-entry alone, and more entries go in batches under marks.
 * FramedOutput wraps the items in length-prefixed frames and closes one at an item boundary once
 * its body reaches frame_target. A name at least that long is written outside any frame.
 */
#include "score_stream.h"

#include "stream_codes.h"

#include <climits>
#include <cstdint>

namespace scores {

namespace {

// Lowest byte first, and bytes beyond `bytes` are dropped; 0x1234 in 2 bytes gives 0x34 0x12.
void append_le(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i, value >>= 8)
        out += char(value & 0xFF);
}

// Writes into `out`, opening a frame at the first byte written while none is
// open. A frame's 9-byte header is reserved when it opens and filled in when
// it closes; a body under 4 bytes loses its header.
class FramedOutput {
public:
    explicit FramedOutput(std::string& out) : out_(out) {}

    void put(unsigned char byte)
    {
        open();
        out_ += char(byte);
    }

    // This reserves 9 zero bytes for the header, and start_ remembers where they are.
    std::string& open()
    {
        if (!open_) {
            start_ = out_.size();
            out_.append(9, '\0');
            open_ = true;
        }
        return out_;
    }

    // What the writer does before each name and score.
    void at_item_boundary()
    {
        if (open_ && body() >= codes::frame_target)
            close();
    }

    void close()
    {
        if (!open_)
            return;
        open_ = false;
        const std::uint64_t length = body();
        // A short body loses its header: the 9 reserved bytes are erased and the body shifts back.
        if (length < 4) {
            out_.erase(start_, 9);
            return;
        }
        // The header is the frame code followed by the body length in 8 little-endian bytes.
        out_[start_] = char(codes::frame);
        for (int i = 0; i < 8; ++i)
            out_[start_ + 1 + i] = char((length >> (8 * i)) & 0xFF);
    }

    // Bytes written outside any frame.
    std::string& bare()
    {
        close();
        return out_;
    }

private:
    std::uint64_t body() const { return out_.size() - start_ - 9; }

    std::string& out_;
    bool open_ = false;
    std::size_t start_ = 0;
};

void put_name(FramedOutput& w, const Name& name)
{
    w.at_item_boundary();
    const std::size_t length = utf8_length(name);
    // bare() closes any open frame first, so no frame holds a name of frame_target bytes or more.
    std::string& out = length >= codes::frame_target ? w.bare() : w.open();
    if (length <= 0xFF) {
        out += char(codes::short_text);
        append_le(out, length, 1);
    } else if (length <= 0xFFFFFFFFu) {
        out += char(codes::text);
        append_le(out, length, 4);
    } else {
        out += char(codes::huge_text);
        append_le(out, length, 8);
    }
    append_utf8(out, name, length);
    w.put(codes::remember);
}

// The fewest little-endian bytes of two's complement that keep the sign.
void put_long_number(std::string& out, const mpz_class& v)
{
    // For a negative v, -v-1 needs the same bits as v. For example, -128 gives 127, which is 7
    // bits, so 1 byte (0x80); 128 takes 2 bytes, keeping a zero sign byte.
    const mpz_class magnitude = v < 0 ? mpz_class(-v - 1) : v;
    const std::size_t count = mpz_sizeinbase(magnitude.get_mpz_t(), 2) / 8 + 1;
    mpz_class bits = v;
    if (v < 0)
        bits += mpz_class(1) << mp_bitcnt_t(8 * count);
    if (count <= 0xFF) {
        out += char(codes::long_number);
        append_le(out, count, 1);
    } else {
        out += char(codes::very_long_number);
        append_le(out, count, 4);
    }
    const std::size_t start = out.size();
    // The resize zero-fills, so an export shorter than count (zero exports nothing) still fills
    // every byte.
    out.resize(start + count, '\0');
    mpz_export(out.data() + start, nullptr, -1, 1, 0, 0, bits.get_mpz_t());
}

void put_score(FramedOutput& w, const mpz_class& score)
{
    w.at_item_boundary();
    std::string& out = w.open();
    // This picks the shortest code that fits. A negative value skips the 1- and 2-byte codes,
    // which the reader reads as unsigned.
    if (score.fits_slong_p()) {
        const long v = score.get_si();
        if (v >= 0 && v <= 0xFF) {
            out += char(codes::number1);
            append_le(out, std::uint64_t(v), 1);
            return;
        }
        if (v >= 0 && v <= 0xFFFF) {
            out += char(codes::number2);
            append_le(out, std::uint64_t(v), 2);
            return;
        }
        if (v >= INT32_MIN && v <= INT32_MAX) {
            out += char(codes::number4);
            append_le(out, std::uint32_t(std::int32_t(v)), 4);
            return;
        }
    }
    put_long_number(out, score);
}

void put_entry(FramedOutput& w, const ScoreTable::Entry& e)
{
    put_name(w, e.name);
    put_score(w, e.score);
}

} // namespace

std::string encode_score_stream(const ScoreTable& table)
{
    std::string out;
    out.reserve(16 + table.size() * 16);
    out += char(codes::version);
    out += char(stream_version);

    FramedOutput w(out);
    w.put(codes::new_table);
    w.put(codes::remember);
    // An empty table writes only the new-table, remember and stop codes.
    if (table.size() == 1) {
        put_entry(w, *table.begin());
        w.put(codes::set_entry);
    } else if (table.size() > 1) {
        auto it = table.begin();
        std::size_t batch;
        do {
            w.put(codes::mark);
            for (batch = 0; batch < codes::batch_size && it != table.end(); ++batch, ++it)
                put_entry(w, *it);
            w.put(codes::set_entries);
        } while (batch == codes::batch_size);
    }
    w.put(codes::stop);
    // This fills in the header of the last frame.
    w.close();
    return out;
}

} // namespace scores
