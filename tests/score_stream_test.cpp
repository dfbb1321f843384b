/*
 * Tests the score-table stream writer and reader byte for byte. The writer tests pin its exact
 * output for small tables, which number and text item it picks by size, its batches of 1000
 * entries under a mark, and the length-prefixed frames it wraps items in. The reader tests check
 * round trips, forms the writer never uses, and streams it must refuse, each refusal judged by the
 * error's byte offset and cause text. Two helpers, score_item and frames_of, cut a writer's stream
 * apart so single items and frame bodies can be compared.
 */
#include "error.h"
#include "score_stream.h"
#include "support.h"

#include <gtest/gtest.h>

using namespace scores;
using testing_support::bytes;
using testing_support::hex;
using testing_support::numbered_table;
using testing_support::table;

namespace {

// Built by shifting a big integer, so boundaries such as 2^63 and 2^2039 are exact where built-in
// integers would overflow.
mpz_class power_of_two(unsigned long e)
{
    return mpz_class(1) << e;
}

// The bytes between a one-entry table's name item "8C 01 61 94" and "73 2E".
std::string score_item(const mpz_class& score)
{
    // A one-entry table named "a" holds its name as 8C (short text), length 01, byte 61, then the
    // remember code 94.
    const std::string stream = encode_score_stream(table({{U"a", score}}));
    const std::string name = bytes("8C 01 61 94");
    const std::size_t start = stream.find(name) + name.size();
    // Drops the trailing set-entry code 73 and stop code 2E, so a score of 0 leaves just "4b 00".
    return stream.substr(start, stream.size() - 2 - start);
}

std::uint64_t le(std::string_view b)
{
    // Walks from the last byte to the first, shifting each in, so "03 00 00 00 00 00 00 00" gives
    // 3; more than 8 bytes would push the high ones out.
    std::uint64_t v = 0;
    for (std::size_t i = b.size(); i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(b[i]);
    return v;
}

// Splits a writer's stream into its frame bodies and bare pieces.
struct Piece {
    bool framed;
    std::string body;
};

std::vector<Piece> frames_of(const std::string& stream)
{
    std::vector<Piece> pieces;
    // Starts past the two version bytes "80 04"; only pieces that begin with the frame code 0x95
    // are collected, and the walk stops at the first byte that is not one.
    std::size_t i = 2;
    while (i < stream.size()) {
        if (static_cast<unsigned char>(stream[i]) == 0x95) {
            const std::uint64_t n = le(std::string_view(stream).substr(i + 1, 8));
            pieces.push_back({true, stream.substr(i + 9, n)});
            // Nine is the frame code plus its 8-byte little-endian length.
            i += 9 + n;
        } else {
            return pieces;
        }
    }
    return pieces;
}

} // namespace

TEST(ScoreStreamWriter, WritesTheThreeEntryExample)
{
    const auto t = table({{U"abc", 12}, {U"xy", 3000}, {U"q", -5}});
    // Traced: 1e (30) counts every byte from 7d through the stop code 2e, so the frame holds the
    // whole table; 3000 is "4d b8 0b" because 0x0bb8 is 3000, and -5 is the four-byte "4a fb ff ff
    // ff".
    EXPECT_EQ(hex(encode_score_stream(t)),
              "80 04 95 1e 00 00 00 00 00 00 00 7d 94 28 8c 03 61 62 63 94 4b 0c "
              "8c 02 78 79 94 4d b8 0b 8c 01 71 94 4a fb ff ff ff 75 2e");
}

TEST(ScoreStreamWriter, WritesOneEntryWithSetEntry)
{
    // A single entry is stored with the set-entry code 73 instead of a mark and set-entries,
    // making a frame of 0x0c (12) bytes.
    EXPECT_EQ(hex(encode_score_stream(table({{U"abc", 0}}))),
              "80 04 95 0c 00 00 00 00 00 00 00 7d 94 8c 03 61 62 63 94 4b 00 73 2e");
}

TEST(ScoreStreamWriter, WritesTheEmptyTableWithoutFrame)
{
    // An empty table gets no frame and no mark: version, new table, remember, stop.
    EXPECT_EQ(hex(encode_score_stream(ScoreTable())), "80 04 7d 94 2e");
}

TEST(ScoreStreamWriter, ChoosesTheScoreItemByValue)
{
    // 0 to 255 take one unsigned byte (4b), up to 65535 two bytes (4d), and other values in signed
    // 32-bit four bytes (4a). Beyond that comes 8a with a byte count and the fewest little-endian
    // two's-complement bytes: 2^31 needs a 00 sign byte, so 5 bytes, while -2^39 just fits in 5.
    const std::vector<std::pair<mpz_class, std::string>> cases = {
        {0, "4b 00"},
        {255, "4b ff"},
        {256, "4d 00 01"},
        {65535, "4d ff ff"},
        {65536, "4a 00 00 01 00"},
        {2147483647, "4a ff ff ff 7f"},
        {mpz_class("2147483648"), "8a 05 00 00 00 80 00"},
        {-1, "4a ff ff ff ff"},
        {mpz_class("-2147483648"), "4a 00 00 00 80"},
        {mpz_class("-2147483649"), "8a 05 ff ff ff 7f ff"},
        {-power_of_two(39), "8a 05 00 00 00 00 80"},
        {power_of_two(63), "8a 09 00 00 00 00 00 00 00 80 00"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(hex(score_item(value)), expected) << value.get_str();
}

TEST(ScoreStreamWriter, SwitchesToTheVeryLongNumberBeyond255Bytes)
{
    // The 8a form counts bytes in one byte, so 255 at most: 2^2039 - 1 needs 2040 bits including
    // sign, exactly 255 bytes, while 2^2039 needs 256 and switches to 8b with the four-byte count
    // "00 01 00 00".
    const std::vector<std::pair<mpz_class, std::string>> cases = {
        {power_of_two(2039) - 1, "8a ff"},
        {power_of_two(2039), "8b 00 01 00 00"},
        {-power_of_two(2039), "8a ff"},
        {-power_of_two(2039) - 1, "8b 00 01 00 00"},
    };
    for (const auto& [value, prefix] : cases) {
        const std::string item = score_item(value);
        // Each hex byte is three characters less the last space, so "8a ff" (5 characters) keeps 2
        // bytes of the item.
        EXPECT_EQ(hex(item.substr(0, prefix.size() / 3 + 1)), prefix);
        EXPECT_EQ(decode_score_stream(encode_score_stream(table({{U"a", value}}))),
                  table({{U"a", value}}));
    }
}

TEST(ScoreStreamWriter, ChoosesTheTextItemByByteLength)
{
    // Up to 255 bytes a text is 8c with a one-byte length; longer texts are 58 with a four-byte
    // little-endian length. Each U'n' is one UTF-8 byte.
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {0, "8c 00"},
        {255, "8c ff"},
        {256, "58 00 01 00 00"},
        {65535, "58 ff ff 00 00"},
    };
    for (const auto& [length, header] : cases) {
        const std::string stream = encode_score_stream(table({{std::u32string(length, U'n'), 1}}));
        const std::string expected = bytes(header) + std::string(length, 'n') + bytes("94");
        EXPECT_NE(stream.find(expected), std::string::npos) << length;
    }
}

TEST(ScoreStreamWriter, FollowsAFullBatchWithAnother)
{
    const std::string thousand = encode_score_stream(numbered_table(1000, 4, 7));
    // Exactly 1000 entries still end with an empty batch: the full batch's 75, then "28 75", then
    // the stop code.
    EXPECT_EQ(hex(thousand.substr(thousand.size() - 4)), "75 28 75 2e");

    const auto t = numbered_table(1001, 4, 7);
    const std::string more = encode_score_stream(t);
    // The 1001st entry, named "1000", sits alone under its own mark and is closed by 75, not set
    // by 73.
    EXPECT_EQ(hex(more.substr(more.size() - 12)), "28 8c 04 31 30 30 30 94 4b 07 75 2e");
    EXPECT_EQ(decode_score_stream(more), t);
}

TEST(ScoreStreamWriter, Frames65535ByteNameInTwoFrames)
{
    const std::string stream = encode_score_stream(table({{std::u32string(65535, U'n'), 1}}));
    const auto pieces = frames_of(stream);
    ASSERT_EQ(pieces.size(), 2u);
    // 65543 is 7d 94, the 58 header of 5 bytes, 65535 text bytes and 94; the frame closes after
    // that name, past 65536, and the score with the rest go into a second frame.
    EXPECT_EQ(pieces[0].body.size(), 65543u);
    EXPECT_EQ(hex(pieces[1].body), "4b 01 73 2e");
    EXPECT_EQ(stream.size(), 2 + 9 + 65543 + 9 + 4);
}

TEST(ScoreStreamWriter, Writes65536ByteNameOutsideFrames)
{
    const std::u32string name(65536, U'n');
    const std::string stream = encode_score_stream(table({{name, 1}}));
    // A 65536-byte text is written bare, with the "7D 94" before it unframed too; only the 5 bytes
    // after it get a frame.
    const std::string expected = bytes("80 04 7D 94 58 00 00 01 00") + std::string(65536, 'n') +
                                 bytes("95 05 00 00 00 00 00 00 00 94 4B 01 73 2E");
    EXPECT_EQ(stream, expected);
    EXPECT_EQ(decode_score_stream(stream), table({{name, 1}}));
}

TEST(ScoreStreamWriter, ClosesAFrameOnceItsBodyReaches65536Bytes)
{
    const auto t = numbered_table(300, 250, 1);
    const std::string stream = encode_score_stream(t);
    const auto pieces = frames_of(stream);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].body.size(), 65536u);
    // Each entry takes 255 bytes (a 253-byte name item plus "4b 01"): 3 + 256 × 255 + 253 = 65536,
    // so the frame closes right after the 257th name, named "256", and its score opens the next
    // frame.
    const std::string name257 = bytes("8c fa") + "256" + std::string(247, 'x') + bytes("94");
    EXPECT_TRUE(pieces[0].body.ends_with(name257));
    EXPECT_EQ(hex(pieces[1].body.substr(0, 2)), "4b 01");
    EXPECT_EQ(decode_score_stream(stream), t);
}

TEST(ScoreStreamReader, ReadsBackWhatTheWriterWrites)
{
    mpz_class huge;
    mpz_ui_pow_ui(huge.get_mpz_t(), 10, 100000);
    // Covers an empty name, four- and three-byte UTF-8, 10^100000 (far past the 8a limit), lone
    // surrogates, 70000-byte names that outgrow a frame, and 2999 entries spanning three batches.
    const std::vector<ScoreTable> cases = {
        ScoreTable(),
        table({{U"", 0}}),
        table({{U"abc", -3}, {U"", 12}, {U"\U0001F600\u3000", huge}, {U"x", -huge}}),
        table({{std::u32string{U'a', char32_t(0xD800), char32_t(0xDFFF)}, 1}, {U"b", 2}}),
        numbered_table(2, 70000, -1),
        numbered_table(2999, 9, mpz_class("123456789012345678901234567890")),
    };
    for (const auto& t : cases)
        EXPECT_EQ(decode_score_stream(encode_score_stream(t)), t) << t.size();
}

TEST(ScoreStreamReader, WritesSurrogatesAsThreeByteGroups)
{
    const auto t = table({{std::u32string{char32_t(0xD83D)}, 1}});
    // A lone surrogate is written as the three-byte UTF-8 pattern of its code point, ED A0 BD,
    // rather than being refused.
    EXPECT_NE(encode_score_stream(t).find(bytes("8C 03 ED A0 BD 94")), std::string::npos);
}

TEST(ScoreStreamReader, AcceptsStreamsWithoutFramesAndIgnoresTrailingBytes)
{
    const auto ab = table({{U"a", 1}, {U"b", 2}});
    const std::string unframed = bytes("80 04 7D 94 28 8C 01 61 94 4B 01 8C 01 62 94 4B 02 75 2E");
    EXPECT_EQ(decode_score_stream(unframed), ab);
    // Bytes after the stop code are never read, even ones no stream may hold.
    EXPECT_EQ(decode_score_stream(unframed + bytes("FF 00 95")), ab);
    EXPECT_EQ(decode_score_stream(encode_score_stream(ab) + "garbage"), ab);
}

TEST(ScoreStreamReader, ReadsSingleEntryAndEmptyBatchesAndFrameSplits)
{
    // The first 3-byte frame ends on a mark whose batch is empty; the entry comes in a second
    // frame between bare codes, followed by one more empty batch.
    const std::string stream = bytes("80 04 95 03 00 00 00 00 00 00 00 7D 94 28 75 28"
                                     "95 06 00 00 00 00 00 00 00 8C 01 61 94 4B 05"
                                     "75 28 75 2E");
    EXPECT_EQ(decode_score_stream(stream), table({{U"a", 5}}));
}

TEST(ScoreStreamReader, KeepsTheFirstPlaceOfARepeatedName)
{
    const std::string stream =
        bytes("80 04 7D 94 28 8C 01 61 94 4B 01 8C 01 62 94 4B 02 8C 01 61 94 4B 09 75 2E");
    // A later value replaces the earlier one, yet "a" keeps its first place ahead of "b".
    EXPECT_EQ(decode_score_stream(stream), table({{U"a", 9}, {U"b", 2}}));
}

TEST(ScoreStreamReader, ReadsNumbersInEveryForm)
{
    // Forms the writer never picks: 1 in two bytes, a zero-length 8a for 0, and "8B 02 ... 01 80",
    // whose little-endian 0x8001 read as two's complement is -32767.
    const std::vector<std::pair<std::string, mpz_class>> cases = {
        {"4D 01 00", 1},
        {"4A 00 00 00 00", 0},
        {"8A 00", 0},
        {"8A 01 FF", -1},
        {"8A 02 00 80", -32768},
        {"8A 03 00 80 00", 32768},
        {"8B 00 00 00 00", 0},
        {"8B 02 00 00 00 01 80", -32767},
    };
    for (const auto& [item, value] : cases) {
        // Each item becomes the score of an empty name, stored with the set-entry code.
        const std::string stream = bytes("80 04 7D 94 8C 00 94 " + item + " 73 2E");
        EXPECT_EQ(decode_score_stream(stream), table({{U"", value}})) << item;
    }
}

struct BadStream {
    const char* what;
    std::string hex_bytes;
    // The byte where the reader reports the fault.
    std::uint64_t offset;
    // Matched as a part of the error's cause text.
    std::string cause;
};

TEST(ScoreStreamReader, RejectsWhatTheWriterNeverWrites)
{
    // Offsets mostly point at the code that fails, such as the 4D at 8 in "cut in a number". For
    // UTF-8 faults they point at the bad byte itself. "item crosses frame" reports 14, the length
    // byte of the 8C that starts as the frame's last byte.
    const std::vector<BadStream> cases = {
        {"empty", "", 0, "the file is empty"},
        {"no version", "7D 94 2E", 0, "does not begin with the version code 0x80 (found 0x7d)"},
        {"version 3", "80 03 7D 2E", 0, "version 3 is not supported"},
        {"later version 5", "80 04 7D 80 05 2E", 3, "version 5 is not supported"},
        {"unknown code", "80 04 7D 94 41 2E", 4, "unknown code 0x41"},
        {"cut short", "80 04 7D 94", 4, "the stream ends before its stop code"},
        {"cut in a number", "80 04 7D 94 8C 00 94 4D 01", 8, "the stream ends inside a 2-byte number"},
        {"text past end", "80 04 7D 94 8C 05 61 62", 4, "a text of 5 bytes runs past the end of the file (2 bytes left)"},
        {"huge declared", "80 04 7D 94 8D 00 00 00 00 01 00 00 00 2E", 4, "a text of 4294967296 bytes runs past"},
        {"frame past end", "80 04 95 FF 00 00 00 00 00 00 00 7D 2E", 2, "a frame of 255 bytes runs past the end"},
        {"item crosses frame", "80 04 95 03 00 00 00 00 00 00 00 7D 94 8C 01 61 2E", 14, "runs past the end of its frame"},
        {"frame in frame", "80 04 95 0B 00 00 00 00 00 00 00 95 00 00 00 00 00 00 00 00 7D 2E", 11, "a frame begins inside another frame"},
        {"bad UTF-8", "80 04 7D 94 8C 02 61 FF 94 4B 00 73 2E", 7, "text is not UTF-8 (byte 0xff)"},
        {"overlong UTF-8", "80 04 7D 94 8C 02 C0 80 94 4B 00 73 2E", 6, "text is not UTF-8 (byte 0xc0)"},
        {"cut UTF-8", "80 04 7D 94 8C 02 E4 B8 94 4B 00 73 2E", 6, "text is not UTF-8 (byte 0xe4)"},
        {"above U+10FFFF", "80 04 7D 94 8C 04 F4 90 80 80 94 4B 00 73 2E", 6, "text is not UTF-8"},
        {"set-entries without mark", "80 04 7D 94 8C 00 4B 00 75 2E", 8, "set-entries code without a mark"},
        {"odd run", "80 04 7D 94 28 8C 00 4B 00 8C 00 75 2E", 11, "odd number of items (3)"},
        {"name is a number", "80 04 7D 94 28 4B 01 4B 02 75 2E", 9, "a pair of the wrong kinds: a number as the name and a number as the score"},
        {"score is a text", "80 04 7D 94 8C 00 8C 00 73 2E", 8, "a text as the name and a text as the score"},
        {"second table", "80 04 7D 94 8C 00 7D 73 2E", 6, "a second new-table code (the stream holds one table, begun at byte 2)"},
        {"mark in a mark", "80 04 7D 94 28 8C 00 28 75 75 2E", 7, "a mark inside the mark at byte 4"},
        {"set-entry short", "80 04 4B 00 73 2E", 4, "set-entry code without a name and a score"},
        {"into a text", "80 04 8C 00 8C 00 4B 00 73 2E", 8, "pairs stored into a text, not a table"},
        {"no table", "80 04 28 8C 00 4B 00 75 2E", 7, "pairs stored with no table beneath them"},
        {"result a number", "80 04 4B 01 2E", 4, "the result is a number, not a table"},
        {"result a mark", "80 04 7D 28 2E", 4, "the result is a mark, not a table"},
        {"stop on empty", "80 04 2E", 2, "stop code with nothing on the stack"},
        {"remember on empty", "80 04 94", 2, "remember code on an empty stack"},
        {"negative length", "80 04 7D 94 8C 00 8B FF FF FF FF 73 2E", 6, "negative length -1"},
        {"number past end", "80 04 7D 94 8C 00 8A 09 00 2E", 6, "a number of 9 bytes runs past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only ScoreError is caught; any other exception escapes and fails the test.
        try {
            decode_score_stream(bytes(c.hex_bytes));
            ADD_FAILURE() << "accepted";
        } catch (const ScoreError& e) {
            EXPECT_EQ(e.offset(), c.offset) << e.what();
            EXPECT_NE(e.cause().find(c.cause), std::string::npos) << e.what();
        }
    }
}

// The writer never has more than a batch (1000 names and scores) above a
// mark, nor more than one entry without one; the reader holds no more.
TEST(ScoreStreamReader, HoldsNoMoreItemsThanTheWriterMakes)
{
    // n copies of the one-byte number 1.
    const auto numbers = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += bytes("4B 01");
        return out;
    };
    const struct {
        std::string stream;
        std::uint64_t offset;
        std::string cause;
    } cases[] = {
        {bytes("80 04 7D 94 28") + numbers(2001) + bytes("75 2E"), 5 + 2000 * 2,
         "more than 2000 items on the stack above the mark"},
        {bytes("80 04 7D 94") + numbers(2000) + bytes("2E"), 4 + 1999 * 2, "more than 2000 items on the stack"},
        {bytes("80 04") + std::string(2000000, '\x7D') + bytes("2E"), 3,
         "a second new-table code (the stream holds one table, begun at byte 2)"},
        {bytes("80 04") + std::string(2000000, '\x28') + bytes("2E"), 3, "a mark inside the mark at byte 2"},
    };
    for (const auto& c : cases) {
        try {
            decode_score_stream(c.stream);
            ADD_FAILURE() << "accepted " << c.cause;
        } catch (const ScoreError& e) {
            EXPECT_EQ(e.offset(), c.offset) << e.what();
            EXPECT_EQ(e.cause(), c.cause) << e.what();
        }
    }
    // Names cycle through "10" to "99", so a full batch of 1000 pairs (2000 items) is accepted and
    // collapses to 90 names.
    std::string full_batch = bytes("80 04 7D 94 28");
    for (int i = 0; i < 1000; ++i)
        full_batch += bytes("8C 02") + std::to_string(10 + i % 90) + bytes("94 4B 01");
    EXPECT_EQ(decode_score_stream(full_batch + bytes("75 2E")).size(), 90u);
}

// Every negative number from 5 to 8 bytes and around each boundary: the
// bytes the writer chooses, and the value read back from them.
TEST(ScoreStreamReader, ReadsBackNegativeNumbersOfFiveToEightBytes)
{
    // Each boundary pairs the last value of one length with the first of the next, e.g. -2^39 fits
    // 5 bytes while -2^39 - 1 needs 6.
    const std::vector<std::pair<mpz_class, std::string>> cases = {
        {-power_of_two(31) - 1, "8a 05 ff ff ff 7f ff"},
        {-power_of_two(31) - 2, "8a 05 fe ff ff 7f ff"},
        {-power_of_two(39) + 1, "8a 05 01 00 00 00 80"},
        {-power_of_two(39), "8a 05 00 00 00 00 80"},
        {-power_of_two(39) - 1, "8a 06 ff ff ff ff 7f ff"},
        {-power_of_two(47), "8a 06 00 00 00 00 00 80"},
        {-power_of_two(47) - 1, "8a 07 ff ff ff ff ff 7f ff"},
        {-power_of_two(55) + 1, "8a 07 01 00 00 00 00 00 80"},
        {-power_of_two(55), "8a 07 00 00 00 00 00 00 80"},
        {-power_of_two(55) - 1, "8a 08 ff ff ff ff ff ff 7f ff"},
        {-power_of_two(63) + 1, "8a 08 01 00 00 00 00 00 00 80"},
        {-power_of_two(63), "8a 08 00 00 00 00 00 00 00 80"},
        {-power_of_two(63) - 1, "8a 09 ff ff ff ff ff ff ff 7f ff"},
        {-mpz_class("1234567890123"), "8a 06 35 fb 04 8e e0 fe"},
    };
    for (const auto& [value, item] : cases) {
        EXPECT_EQ(hex(score_item(value)), item) << value.get_str();
        const std::string stream = bytes("80 04 7D 94 8C 01 61 94 " + item + " 73 2E");
        EXPECT_EQ(decode_score_stream(stream), table({{U"a", value}})) << value.get_str();
    }
}

TEST(ScoreStreamReader, RejectsEveryTruncation)
{
    const auto t = table({{U"艾明轩", 0}, {U"", -70000}, {std::u32string(300, U'z'), mpz_class("99999999999")}});
    const std::string stream = encode_score_stream(t);
    // Every proper prefix, down to the empty one, must throw ScoreError.
    for (std::size_t n = 0; n < stream.size(); ++n)
        EXPECT_THROW(decode_score_stream(std::string_view(stream).substr(0, n)), ScoreError) << n;
}

TEST(ScoreStreamReader, SurvivesEverySingleByteChange)
{
    const std::string stream = encode_score_stream(table({{U"ab", 300}, {U"c", -2}}));
    for (std::size_t i = 0; i < stream.size(); ++i) {
        // Adding 1, 0x7F or 0x80 wraps within the byte. Decoding may still succeed, but if it
        // throws a ScoreError, that error must carry an offset.
        for (int delta : {1, 0x7F, 0x80}) {
            std::string changed = stream;
            changed[i] = char(static_cast<unsigned char>(changed[i]) + delta);
            try {
                decode_score_stream(changed);
            } catch (const ScoreError& e) {
                EXPECT_TRUE(e.offset().has_value()) << e.what();
            }
        }
    }
}
