#pragma once

#include <string>

namespace scores {

// Removes what killed saves left beside the target: regular files of the
// saving name's exact form, owned by this user, that no running save holds
// locked and that nobody has written for some minutes. Anything else stays,
// and nothing here fails a save.
void remove_stale_saves(const std::string& target) noexcept;

} // namespace scores
