#pragma once

#include "table_snapshot.h"

#include <QByteArray>
#include <QList>

namespace classroom {

// The table as CSV text for Excel and WPS: UTF-8 with a byte-order mark
// (without it they read Chinese as another code page), lines ending in
// CRLF, fields quoted as RFC 4180 asks. The header and one row per name,
// no title. A name a spreadsheet would take for a formula gets a leading
// apostrophe; a score never does, so -3 stays a number.
QByteArray csv_bytes(const QList<ChartPoint>& points);

} // namespace classroom
