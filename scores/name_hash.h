#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace scores {

// SipHash-2-4 of `bytes` under a 128-bit key: a keyed hash whose
// collisions nobody can aim at without the key.
std::uint64_t siphash24(const std::array<std::uint64_t, 2>& key, std::string_view bytes);

// The score table's hash of a name, keyed afresh in every process, so a
// file of names made to collide cannot make loading it slow.
std::uint64_t name_hash(std::u32string_view name);

} // namespace scores
