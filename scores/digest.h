#pragma once

#include <QCryptographicHash>

#include <string>
#include <string_view>

namespace scores {

// What a save compares a score file's bytes by: two files with the same
// digest hold the same bytes. Built up piece by piece while a file is read.
class Digest {
public:
    Digest();
    void add(std::string_view bytes);
    std::string result() const;

private:
    QCryptographicHash hash_;
};

// The digest of bytes held whole.
std::string digest_of(std::string_view bytes);

} // namespace scores
