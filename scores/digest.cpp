/*
 * Wraps a SHA-256 hash: add feeds bytes in pieces, and result gives the hash's raw bytes, not hex,
 * as a string.
 */
#include "digest.h"

namespace scores {

Digest::Digest() : hash_(QCryptographicHash::Sha256) {}

void Digest::add(std::string_view bytes)
{
    hash_.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string Digest::result() const
{
    return hash_.result().toStdString();
}

// The same hash as feeding `bytes` to add in one piece.
std::string digest_of(std::string_view bytes)
{
    Digest digest;
    digest.add(bytes);
    return digest.result();
}

} // namespace scores
