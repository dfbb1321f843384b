#pragma once

// Where the lessons' records live: one folder beside the score file, one
// file a lesson. Files of other names in it are left alone.

#include <QString>
#include <QStringList>

namespace history {

// The folder's name in the scores folder, as the teacher sees and copies it.
inline const QString record_folder_name = QStringLiteral("历史记录");

// Whether `file_name` (no folder) is the name of a lesson's record.
bool is_record_name(const QString& file_name);

// The record files of `folder`, oldest lesson first (their names sort by
// the lesson's start). A folder that does not exist has none.
QStringList record_files(const QString& folder);

} // namespace history
