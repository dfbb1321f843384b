#pragma once

#include "score_table.h"
#include "seen_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace scores {

// The score file, by its bare name: it lives in the working directory.
inline const std::string score_file_name = "zsm1.pkl";

// No table when no entry of that name exists (a link whose target is absent
// counts as absent); otherwise the table read from it. Throws ScoreError
// naming the file and the cause when the entry cannot be examined, or exists
// but is not a readable file holding a complete score stream.
std::optional<ScoreTable> read_score_file(const std::string& path = score_file_name);

struct LoadedFile {
    std::optional<ScoreTable> table;  // none: no score file there
    SeenFile seen;
};

// read_score_file, remembering what it read. A link whose target is absent
// (the stick it points into is not plugged in) counts as no file: once the
// stick is back, the save merges into the file there, so nothing is lost.
LoadedFile load_score_file(const std::string& path = score_file_name);

// Replaces the file's content with the whole table. Where a new file can
// be made beside it and renamed over it, the save is atomic and durable: a
// failed or interrupted save leaves the earlier file whole. Where only
// writing in place keeps what the file has (a folder that takes no new file
// or no rename, another owner or group, a second hard link, an ACL that
// cannot be given, a target that is no regular file), the bytes go over the
// old ones: a failure before the first byte leaves the file whole, one
// while writing (a stick pulled out, a power cut, a full disk where the
// space cannot be reserved first) may not.
// Throws ScoreError naming the file and the cause.
void write_score_file(const ScoreTable& table, const std::string& path = score_file_name);

// write_score_file for a table already encoded (encode_score_stream).
void write_score_stream(std::string_view bytes, const std::string& path = score_file_name);

} // namespace scores
