#pragma once

#include "score_table.h"

#include <optional>
#include <string>

namespace scores {

// The score file, by its bare name: it lives in the working directory.
inline const std::string score_file_name = "zsm1.pkl";

// No table when no entry of that name exists (a link whose target is absent
// counts as absent); otherwise the table read from it. Throws ScoreError
// naming the file and the cause when the entry cannot be examined, or exists
// but is not a readable file holding a complete score stream.
std::optional<ScoreTable> read_score_file(const std::string& path = score_file_name);

// Replaces the file's content with the whole table, atomically and durably
// where the folder allows a new file beside it; a failed write then leaves
// the earlier file whole. Throws ScoreError naming the file and the cause.
void write_score_file(const ScoreTable& table, const std::string& path = score_file_name);

} // namespace scores
