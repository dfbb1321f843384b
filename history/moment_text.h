#pragma once

// A moment as the record writes it: ISO 8601 local time with milliseconds
// and its offset from UTC, "2026-12-17T09:31:05.123+08:00", so that a
// teacher opening the file reads the clock as it was in the classroom.

#include "award.h"

#include <optional>
#include <string>
#include <string_view>

namespace history {

// Throws scores::ScoreError for a moment outside the years 0000 to 9999.
std::string moment_text(const Moment& moment);
// Nothing for any text moment_text does not write.
std::optional<Moment> parse_moment(std::string_view text);

} // namespace history
