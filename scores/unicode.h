#pragma once

namespace scores {

// The 25 characters with the Unicode White_Space property.
bool is_white_space(char32_t c);

} // namespace scores
