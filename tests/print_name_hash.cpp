// Prints the score table's hash of one name, for the test that two
// processes hash it differently.
#include "name_hash.h"

#include <cstdio>

int main()
{
    std::printf("%016llx\n", static_cast<unsigned long long>(scores::name_hash(U"艾明轩")));
    return 0;
}
