// libFuzzer target for the quoted form of a name: it never fails, and is
// always valid UTF-8 on one line between its two quotes.
#include "listing.h"
#include "name.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u32string name;
    for (std::size_t i = 0; i + 2 < size; i += 3)
        name += char32_t(((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) % 0x110000);
    const std::string quoted = scores::quoted_form(name);
    scores::Name shown;
    if (scores::decode_utf8(quoted, shown) != std::string::npos)
        std::abort();
    if (shown.size() < 2 || shown.front() != shown.back() || (shown.front() != U'\'' && shown.front() != U'"'))
        std::abort();
    for (char32_t c : shown)
        if (c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029 || (c >= 0xD800 && c <= 0xDFFF))
            std::abort();
    return 0;
}
