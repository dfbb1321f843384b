#pragma once

// A list, beside the records, of the lessons that need no more looking
// at: saved, taken back or set aside. Finding lost lessons at start-up
// then opens only the records not on it, not a term's worth of files. The
// list only saves reading: a lesson missing from it (a write that failed,
// a line torn) has its record's end read as before, and a lesson is put on
// it only once its record says it ended.

#include <QSet>
#include <QString>

namespace history {

// The list's file name in the records' folder.
inline const QString ended_list_name = QStringLiteral("ended-lessons.txt");

// Adds the lesson `id` of the records' folder `folder`. Best effort: a
// list that cannot be written is only slower to use.
void note_ended(const QString& folder, const QString& id);

// The lessons on the list of `folder`; none where it is missing, damaged
// or no regular file (lines that do not check are left out).
QSet<QString> ended_lessons(const QString& folder);

} // namespace history
