// libFuzzer target for the score stream reader: any input either fails with
// ScoreError or yields a table that the writer writes and the reader reads
// back unchanged, and whose listing is one line.
#include "error.h"
#include "listing.h"
#include "score_stream.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    scores::ScoreTable table;
    try {
        table = scores::decode_score_stream(input);
    } catch (const scores::ScoreError&) {
        return 0;
    }
    if (!(scores::decode_score_stream(scores::encode_score_stream(table)) == table))
        std::abort();
    const std::string line = scores::table_listing(table);
    if (line.find('\n') != line.size() - 1)
        std::abort();
    return 0;
}
