#pragma once

// Where the lessons' records live: one folder beside the score file, one
// file a lesson. Files of other names in it are left alone.

#include "award.h"

#include <QString>
#include <QStringList>

namespace history {

// The folder's name in the scores folder, as the teacher sees and copies it.
inline const QString record_folder_name = QStringLiteral("历史记录");

// Where the medium refuses that name (a stick whose file system or driver
// takes only ASCII names), the records go to this folder beside it; both
// are read.
inline const QString plain_record_folder_name = QStringLiteral("chengzhang-history");

// The folders that hold the records of `folder`: itself and, where it is
// the records' folder by its Chinese name, the plain one beside it.
QStringList record_folders(const QString& folder);

// The plain folder beside `folder`.
QString plain_record_folder(const QString& folder);

// A record's file name is its lesson's id and this suffix, so that a
// double click opens it in a text editor.
inline const QString record_suffix = QStringLiteral(".txt");

// A new lesson's id: its local start and 8 random hex digits,
// "2026-12-17 09.31.05 1a2b3c4d", a name every file system takes (no ":")
// and that sorts by the start.
QString new_record_id(const Moment& started);

// The id of the lesson whose record is at `path`, and the folder it is in.
QString record_id_of(const QString& path);
QString record_folder_of(const QString& path);

// Whether `file_name` (no folder) is the name of a lesson's record.
bool is_record_name(const QString& file_name);

// The paths of the record files of `folder` and the plain folder beside it
// (regular files of a record's name, never links), oldest lesson first:
// their names sort by the lesson's start. A folder that does not exist has none; one that cannot
// be listed throws scores::ScoreError.
QStringList record_files(const QString& folder);

} // namespace history
