/*
 * Hashes the name's raw code-point bytes with Qt's per-process global seed.
 */
#include "name_hash.h"

#include <QHashFunctions>

namespace scores {

std::uint64_t name_hash(std::u32string_view name)
{
    return qHashBits(name.data(), name.size() * sizeof(char32_t), QHashSeed::globalSeed());
}

} // namespace scores
