#include "error.h"
#include "listing.h"
#include "roster.h"
#include "score_file.h"

#include <cstdio>
#include <iostream>

// Start-up: the roster and the initial table, the score file, the listing.
int main()
{
    try {
        const scores::Name mingdan = scores::join_roster();
        const std::vector<scores::Name> cqmd = scores::cut_roster(mingdan);
        scores::ScoreTable chengji = scores::initial_table(cqmd);
        if (auto loaded = scores::read_score_file())
            chengji = std::move(*loaded);
        const std::string listing = scores::table_listing(chengji);
        if (std::fwrite(listing.data(), 1, listing.size(), stdout) != listing.size() ||
            std::fflush(stdout) != 0)
            throw std::runtime_error("cannot write the table listing to standard output");
    } catch (const std::exception& e) {
        std::cerr << "chengzhang: start-up failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
