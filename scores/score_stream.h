#pragma once

#include "score_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scores {

// The byte stream that carries a score table: the codes, the writer's
// layout and its frames. No I/O here; score_file.h puts it on disk.

inline constexpr unsigned char stream_version = 4;

// The writer's stream for the whole table, frames included.
std::string encode_score_stream(const ScoreTable& table);

// Where the reader takes its bytes from, when they are not all in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // How many bytes are left to read.
    virtual std::uint64_t remaining() const = 0;
    // Appends exactly `n` bytes (n <= remaining()) to `out`, or throws
    // ScoreError with the cause.
    virtual void read(std::string& out, std::size_t n) = 0;
};

// Reads one stream up to its stop code; bytes after it are never read.
// Throws ScoreError naming the byte offset and the cause for any stream
// the writer does not produce.
ScoreTable decode_score_stream(std::string_view bytes);
ScoreTable decode_score_stream(ByteSource& source);

} // namespace scores
