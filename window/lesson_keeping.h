#pragma once

// The lesson's record as the window keeps it: each award written and
// synced before the label shows its total, the save's marks around the
// score file's write. A record that cannot be written never stops the
// window: the points stay given, the teacher is told once, and what is
// unwritten is written by the next award or mark that can write.

#include "award.h"

#include <QString>

#include <gmpxx.h>

namespace classroom {

// This lesson's record, made by start-up once the table is loaded (nothing
// is written before the first award). `class_id` is empty for the
// built-in class.
void begin_lesson_record(const QString& class_id);

// Writes the award just given to `name` (the lucky-star field's text),
// `total` the name's score after it in decimal. False where the record
// could not take it now.
bool keep_award(const QString& name, const mpz_class& points, const QString& total);

// Writes a mark of this lesson; false where the record could not take it.
bool keep_mark(history::Mark::Kind kind, const QString& detail);

// Writes these marks of this lesson now or not at all (a lesson taken
// back goes into the table only once this lesson's record says so).
// Throws scores::ScoreError where they are not written; tells nobody.
void keep_marks_now(const QList<history::Mark>& marks);

// The id of this lesson's record, empty before start-up made it.
QString running_lesson_id();

// The digest of a score file as the record names it.
QString digest_text(const std::string& digest);

} // namespace classroom
