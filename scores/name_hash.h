#pragma once

#include <cstdint>
#include <string_view>

namespace scores {

// The score table's hash of a name: Qt's keyed hash, keyed afresh in every
// process, so a file of names made to collide cannot make loading it slow.
std::uint64_t name_hash(std::u32string_view name);

} // namespace scores
