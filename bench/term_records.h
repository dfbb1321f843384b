#pragma once

// A term of lesson records for the benchmarks: `lessons` lessons, one a
// school day going back from today at 08:00, `awards` awards each over the
// built-in roster's names, each lesson saved.

#include <QString>

void write_term(const QString& records_folder, int lessons, int awards);
