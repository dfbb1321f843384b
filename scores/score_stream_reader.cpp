/*
 * Decodes a score stream into a ScoreTable by running a small stack machine over its codes. A
 * Cursor hands out bytes, either from memory or pulled in chunks from a ByteSource, keeps the
 * absolute offset for error messages and holds takes inside the open frame. Reader checks the
 * version, then dispatches each code until the stop code: it pushes texts, numbers, one mark and
 * one table reference onto a stack, and it stores name and score pairs into its single table when
 * a set-entry or set-entries code arrives. Any departure from the writer's form throws ScoreError
 * with the byte offset.
 */
#include "score_stream.h"

#include "error.h"
#include "stream_codes.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <variant>
#include <vector>

namespace scores {

namespace {

// Five chars hold "0x", two lowercase hex digits and the terminator; for example, 171 gives
// "0xab".
std::string hex_byte(unsigned char b)
{
    char text[5];
    std::snprintf(text, sizeof text, "0x%02x", b);
    return text;
}

// One bounds-checked cursor over the stream. Bytes come from memory or from
// a ByteSource in chunks; a declared length is checked against what is left
// before anything is allocated for it, and a failed take leaves the offset
// where it was.
class Cursor {
public:
    // view_ is the whole stream and source_ stays null, so fill never reads anything.
    explicit Cursor(std::string_view bytes) : view_(bytes) {}
    // view_ starts empty, so the first take already goes through fill.
    explicit Cursor(ByteSource& source) : source_(&source) {}

    // base_ counts the bytes dropped from earlier buffers, so the offset is absolute. After a fill
    // sets base_ to 100, with pos_ at 3 the offset is 103.
    std::uint64_t offset() const { return base_ + pos_; }

    std::uint64_t left() const
    {
        // The bytes still buffered plus those the source has not delivered yet.
        return (view_.size() - pos_) + (source_ ? source_->remaining() : 0);
    }

    // The next `n` bytes of one item: they must exist and, inside a frame,
    // stay inside it.
    std::string_view take(std::uint64_t n, const char* what)
    {
        // This is checked before fill, so an absurd declared length never drives a read or an
        // allocation.
        if (n > left())
            throw ScoreError(std::string("the stream ends inside ") + what, offset());
        // For example, with the frame ending at 20 and the offset at 18, a 4-byte take would end
        // at 22 and is refused.
        if (frame_end_ && offset() + n > *frame_end_)
            throw ScoreError(std::string(what) + " runs past the end of its frame at byte " +
                                 std::to_string(*frame_end_),
                             offset());
        // The returned view points into buffer_, so it stays valid only until the next take that
        // has to refill; callers use it before taking again.
        fill(n);
        std::string_view bytes = view_.substr(pos_, n);
        pos_ += n;
        return bytes;
    }

    // A length declared in the stream, checked against the bytes left.
    void check_length(std::uint64_t n, std::uint64_t at, const char* what) const
    {
        // `at` is the offset of the code that declared the length, so the error points there
        // rather than at the current byte.
        if (n > left())
            throw ScoreError(std::string(what) + " of " + std::to_string(n) +
                                 " bytes runs past the end of the file (" + std::to_string(left()) +
                                 " bytes left)",
                             at);
    }

    unsigned char code()
    {
        // Reaching the frame's end exactly, at a code boundary, closes the frame. An item whose
        // bytes cross that end fails in take instead.
        if (frame_end_ && offset() == *frame_end_)
            frame_end_.reset();
        // This gives a clearer message than the one take would give for a missing code.
        if (left() == 0)
            throw ScoreError("the stream ends before its stop code", offset());
        return static_cast<unsigned char>(take(1, "a code")[0]);
    }

    // Frames never nest. The length is checked against the bytes left, and the end is measured
    // from just after the 8-byte header.
    void begin_frame(std::uint64_t at, std::uint64_t length)
    {
        if (frame_end_)
            throw ScoreError("a frame begins inside another frame, which ends at byte " +
                                 std::to_string(*frame_end_),
                             at);
        check_length(length, at, "a frame");
        frame_end_ = offset() + length;
        // This prefetches the whole frame body, so takes inside the frame need no further reads.
        fill(length);
    }

private:
    // Makes `n` bytes from pos_ available in view_ (n <= left()).
    void fill(std::uint64_t n)
    {
        const std::size_t have = view_.size() - pos_;
        // The callers keep n <= left(), so a memory cursor always has the n bytes already.
        if (n <= have || !source_)
            return;
        constexpr std::uint64_t chunk = 1 << 16;
        // At least 64 KiB is read when the source has that much, so small items do not each cost a
        // read. For example, with 3 bytes buffered, n of 10 and 1 MiB remaining, the read is 65536
        // bytes.
        const std::uint64_t more = std::min(source_->remaining(), std::max(n - have, chunk));
        // The unconsumed tail moves to the front of the new buffer, and base_ absorbs pos_ so that
        // offsets stay absolute.
        std::string next(view_.substr(pos_));
        base_ += pos_;
        pos_ = 0;
        next.reserve(have + more);
        source_->read(next, more);
        buffer_ = std::move(next);
        view_ = buffer_;
    }

    ByteSource* source_ = nullptr;
    std::string buffer_;
    std::string_view view_;
    std::size_t pos_ = 0;
    std::uint64_t base_ = 0;
    // The absolute offset where the open frame ends; it is empty outside a frame.
    std::optional<std::uint64_t> frame_end_;
};

// Unsigned little-endian: it walks from the last byte to the first, so the bytes 0x34 0x12 give
// 0x1234. No bytes give 0.
std::uint64_t read_le(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Signed little-endian two's complement. A long-sized input takes the fast path and a longer one
// goes through GMP.
mpz_class twos_complement(std::string_view bytes)
{
    // Up to a long's width at once: 8 bytes on Linux, 4 on Windows, where
    // longer numbers take the general way.
    if (bytes.size() <= sizeof(long)) {
        std::uint64_t bits = read_le(bytes);
        const unsigned width = unsigned(bytes.size()) * 8;
        // Sign extension for widths under 64. For example, 16 bits holding 0xFFFE have the top bit
        // set, so the high bits are filled and the result is -2. No bytes give 0.
        if (width > 0 && width < 64 && (bits >> (width - 1)) & 1)
            bits |= ~std::uint64_t(0) << width;
        return mpz_class(static_cast<long>(bits));
    }
    mpz_class value;
    // Imported as unsigned, least significant byte first; this path always has more than
    // sizeof(long) bytes, so back() exists.
    mpz_import(value.get_mpz_t(), bytes.size(), -1, 1, 0, 0, bytes.data());
    // With the top bit set, subtracting 2^(8n) gives the negative value; for example, nine bytes
    // of 0xFF give 2^72-1-2^72 = -1.
    if (static_cast<unsigned char>(bytes.back()) & 0x80)
        value -= mpz_class(1) << mp_bitcnt_t(8 * bytes.size());
    return value;
}

// Mark and TableRef carry nothing. The only table is Reader's table_, and the mark's position is
// kept in mark_.
struct Mark {};
struct TableRef {};
using Object = std::variant<Mark, Name, mpz_class, TableRef>;

// The index follows the variant's order: Mark, Name, mpz_class, TableRef.
const char* kind_of(const Object& o)
{
    switch (o.index()) {
    case 0: return "a mark";
    case 1: return "a text";
    case 2: return "a number";
    default: return "a table";
    }
}

class Reader {
public:
    explicit Reader(Cursor& in) : in_(in) {}

    ScoreTable run()
    {
        // The first code must be the version code.
        read_version(in_.offset(), true);
        for (;;) {
            // The offset is taken before the code, so each error points at the code byte itself.
            const std::uint64_t at = in_.offset();
            const unsigned char code = in_.code();
            if (code == codes::stop)
                return result(at);
            step(code, at);
        }
    }

private:
    // A version code later in the stream only rechecks the number; both places accept
    // stream_version alone.
    void read_version(std::uint64_t at, bool first)
    {
        if (first) {
            if (in_.left() == 0)
                throw ScoreError("the file is empty", at);
            const unsigned char code = in_.code();
            if (code != codes::version)
                throw ScoreError("the stream does not begin with the version code 0x80 (found " +
                                     hex_byte(code) + ")",
                                 at);
        }
        const unsigned char version = static_cast<unsigned char>(in_.take(1, "the version code")[0]);
        if (version != stream_version)
            throw ScoreError("version " + std::to_string(version) + " is not supported (only " +
                                 std::to_string(stream_version) + ")",
                             at);
    }

    void step(unsigned char code, std::uint64_t at)
    {
        switch (code) {
        case codes::version: return read_version(at, false);
        // The frame's length is 8 little-endian bytes, the same form the writer fills in.
        case codes::frame: return in_.begin_frame(at, read_le(in_.take(8, "a frame header")));
        case codes::new_table: return new_table(at);
        // Nothing here reads a remembered item back, so only a nonempty stack is required.
        case codes::remember:
            if (stack_.empty())
                throw ScoreError("remember code on an empty stack", at);
            return;
        case codes::mark: return open_mark(at);
        case codes::short_text: return push_text(at, read_le(in_.take(1, "a short text")));
        case codes::text: return push_text(at, read_le(in_.take(4, "a text")));
        case codes::huge_text: return push_text(at, read_le(in_.take(8, "a huge text")));
        case codes::number1: return push_number(at, read_le(in_.take(1, "a 1-byte number")));
        case codes::number2: return push_number(at, read_le(in_.take(2, "a 2-byte number")));
        case codes::number4:
            return push_number(at, twos_complement(in_.take(4, "a 4-byte number")));
        case codes::long_number:
            return push_long_number(at, read_le(in_.take(1, "a long number")));
        case codes::very_long_number: {
            // The four bytes are reinterpreted as int32, so a set top bit gives a negative length,
            // which is refused; for example, four 0xFF bytes give -1.
            const auto length = std::int32_t(std::uint32_t(read_le(in_.take(4, "a very long number"))));
            if (length < 0)
                throw ScoreError("very long number with negative length " + std::to_string(length), at);
            return push_long_number(at, std::uint64_t(length));
        }
        case codes::set_entry: return set_entry(at);
        case codes::set_entries: return set_entries(at);
        default: throw ScoreError("unknown code " + hex_byte(code), at);
        }
    }

    // The writer makes one table and never nests marks; refusing anything
    // else keeps memory to what the table itself needs.
    void new_table(std::uint64_t at)
    {
        // A second table is refused.
        if (table_at_)
            throw ScoreError("a second new-table code (the stream holds one table, begun at byte " +
                                 std::to_string(*table_at_) + ")",
                             at);
        push(TableRef{}, at);
        table_at_ = at;
    }

    void open_mark(std::uint64_t at)
    {
        // A mark inside a mark is refused.
        if (mark_)
            throw ScoreError("a mark inside the mark at byte " + std::to_string(mark_->at), at);
        push(Mark{}, at);
        mark_ = OpenMark{stack_.size() - 1, at};
    }

    // Above the open mark, or the whole stack when none is open.
    std::size_t items_above_mark() const { return stack_.size() - (mark_ ? mark_->position + 1 : 0); }

    // The writer never has more than one batch of names and scores above a
    // mark, nor more than one entry without one.
    void push(Object object, std::uint64_t at)
    {
        // Without a mark this counts the whole stack, the table reference included; the cap is a
        // batch of pairs.
        if (items_above_mark() >= max_items_above_mark)
            throw ScoreError("more than " + std::to_string(max_items_above_mark) +
                                 " items on the stack" + (mark_ ? " above the mark" : ""),
                             at);
        stack_.push_back(std::move(object));
    }

    void push_text(std::uint64_t at, std::uint64_t length)
    {
        // The declared length is checked before the take, with the error at the code's offset.
        in_.check_length(length, at, "a text");
        const std::uint64_t start = in_.offset();
        const std::string_view bytes = in_.take(length, "a text");
        Name name;
        // decode_utf8 gives the index of the first bad byte, so the error offset start+bad points
        // at that exact byte.
        const std::size_t bad = decode_utf8(bytes, name);
        if (bad != std::string_view::npos)
            throw ScoreError("text is not UTF-8 (byte " +
                                 hex_byte(static_cast<unsigned char>(bytes[bad])) + ")",
                             start + bad);
        push(std::move(name), at);
    }

    void push_number(std::uint64_t at, mpz_class value) { push(std::move(value), at); }
    void push_number(std::uint64_t at, std::uint64_t value)
    {
        // This is reached only from the 1- and 2-byte codes, so the value fits even a 4-byte long.
        push(mpz_class(static_cast<unsigned long>(value)), at);
    }

    void push_long_number(std::uint64_t at, std::uint64_t length)
    {
        in_.check_length(length, at, "a number");
        // A length of 0 gives the number 0, through read_le of no bytes.
        push_number(at, twos_complement(in_.take(length, "a number")));
    }

    ScoreTable& table_below(std::size_t position, std::uint64_t at)
    {
        // The item just beneath the pairs must be the table reference; table_ is returned because
        // only one table exists.
        if (position == 0)
            throw ScoreError("pairs stored with no table beneath them", at);
        const Object& target = stack_[position - 1];
        if (std::holds_alternative<TableRef>(target))
            return table_;
        throw ScoreError(std::string("pairs stored into ") + kind_of(target) + ", not a table", at);
    }

    void store(ScoreTable& table, Object& name, Object& score, std::uint64_t at)
    {
        auto* text = std::get_if<Name>(&name);
        auto* number = std::get_if<mpz_class>(&score);
        if (!text || !number)
            throw ScoreError(std::string("a pair of the wrong kinds: ") + kind_of(name) +
                                 " as the name and " + kind_of(score) + " as the score",
                             at);
        // set overwrites the score, so a name repeated in the stream keeps its last score.
        table.set(std::move(*text), std::move(*number));
    }

    void set_entry(std::uint64_t at)
    {
        // With a mark open, only items above it count, so both halves of the pair must lie above
        // the mark.
        if (items_above_mark() < 2)
            throw ScoreError("set-entry code without a name and a score on the stack", at);
        // For example, with the stack [table, name, score], first is 1, the table is checked at 0,
        // and the resize leaves only the table.
        const std::size_t first = stack_.size() - 2;
        store(table_below(first, at), stack_[first], stack_[first + 1], at);
        stack_.resize(first);
    }

    void set_entries(std::uint64_t at)
    {
        if (!mark_)
            throw ScoreError("set-entries code without a mark", at);
        const std::size_t mark = mark_->position;
        // For example, with [table, mark, n1, s1, n2, s2] the mark is at 1 and count is 4; an
        // empty batch (count 0) is accepted.
        const std::size_t count = stack_.size() - mark - 1;
        if (count % 2 != 0)
            throw ScoreError("set-entries code with an odd number of items (" +
                                 std::to_string(count) + ") above the mark",
                             at);
        ScoreTable& table = table_below(mark, at);
        for (std::size_t i = mark + 1; i < stack_.size(); i += 2)
            store(table, stack_[i], stack_[i + 1], at);
        // This drops the mark along with the pairs, leaving the table reference on top.
        stack_.resize(mark);
        mark_.reset();
    }

    ScoreTable result(std::uint64_t at)
    {
        if (stack_.empty())
            throw ScoreError("stop code with nothing on the stack", at);
        // Only the top item is checked.
        if (!std::holds_alternative<TableRef>(stack_.back()))
            throw ScoreError(std::string("the result is ") + kind_of(stack_.back()) + ", not a table", at);
        return std::move(table_);
    }

    struct OpenMark {
        std::size_t position;  // on the stack
        std::uint64_t at;      // in the stream
    };

    // A batch is batch_size pairs, each of two items.
    static constexpr std::size_t max_items_above_mark = 2 * codes::batch_size;

    Cursor& in_;
    std::vector<Object> stack_;
    std::optional<OpenMark> mark_;
    // The offset of the new-table code, for the error on a second one.
    std::optional<std::uint64_t> table_at_;
    ScoreTable table_;
};

} // namespace

ScoreTable decode_score_stream(std::string_view bytes)
{
    // Reader holds the cursor by reference; both are locals here, so the cursor outlives the
    // reader.
    Cursor in(bytes);
    return Reader(in).run();
}

ScoreTable decode_score_stream(ByteSource& source)
{
    Cursor in(source);
    return Reader(in).run();
}

} // namespace scores
