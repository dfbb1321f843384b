#include "name_hash.h"

#include <bit>
#include <cstring>
#include <random>

namespace scores {

namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round()
    {
        v0 += v1; v1 = std::rotl(v1, 13); v1 ^= v0; v0 = std::rotl(v0, 32);
        v2 += v3; v3 = std::rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = std::rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = std::rotl(v1, 17); v1 ^= v2; v2 = std::rotl(v2, 32);
    }

    void absorb(std::uint64_t word)
    {
        v3 ^= word;
        round();
        round();
        v0 ^= word;
    }
};

std::uint64_t load_le(const char* p, std::size_t n)
{
    std::uint64_t word = 0;
    for (std::size_t i = n; i-- > 0;)
        word = (word << 8) | static_cast<unsigned char>(p[i]);
    return word;
}

std::array<std::uint64_t, 2> process_key()
{
    std::random_device source;
    std::array<std::uint64_t, 2> key{};
    for (auto& half : key)
        half = (std::uint64_t(source()) << 32) | source();
    return key;
}

} // namespace

std::uint64_t siphash24(const std::array<std::uint64_t, 2>& key, std::string_view bytes)
{
    SipState s{key[0] ^ 0x736f6d6570736575ULL, key[1] ^ 0x646f72616e646f6dULL,
               key[0] ^ 0x6c7967656e657261ULL, key[1] ^ 0x7465646279746573ULL};
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8)
        s.absorb(load_le(bytes.data() + i, 8));
    s.absorb((std::uint64_t(bytes.size()) << 56) | load_le(bytes.data() + whole, bytes.size() - whole));
    s.v2 ^= 0xff;
    for (int i = 0; i < 4; ++i)
        s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::uint64_t name_hash(std::u32string_view name)
{
    static const std::array<std::uint64_t, 2> key = process_key();
    return siphash24(key, std::string_view(reinterpret_cast<const char*>(name.data()),
                                           name.size() * sizeof(char32_t)));
}

} // namespace scores
