#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace roster_generation {

// The names spread over the four pieces in order, as evenly as possible,
// the first pieces taking the extra names; each piece begins and ends with
// one blank, one blank between names, a piece without a name is one blank.
std::array<QString, 4> roster_pieces(const QStringList& names);

// The C++ source that defines the pieces m1..m4 and the school's name.
QByteArray roster_source(const std::array<QString, 4>& pieces, const QString& school);

} // namespace roster_generation
