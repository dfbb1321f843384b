#pragma once

#include <string>
#include <string_view>

namespace scores {

// The name a save gives its new file just before renaming it over the
// score file: "<file>.saving-<process id>-<16 hex digits>". The form is one
// no person would choose, so the cleanup never takes a file of theirs. Of
// a file name too long for that ending within 255 bytes, only its start.
std::string saving_name(const std::string& target);

// Whether `entry` (a name inside the folder) has exactly that form for the
// file named `base`.
bool is_saving_name(std::string_view entry, std::string_view base);

} // namespace scores
