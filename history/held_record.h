#pragma once

// Another lesson's record held while this program decides on it: its lock
// taken (a copy of the program that offered the same lesson waits its
// turn, and none can take it twice), its lines read again as they are now,
// and marks appended under the same lock. Written lines are never
// rewritten.

#include "award.h"

#include <QString>

#include <optional>

namespace history {

class HeldRecord {
public:
    // Throws scores::ScoreError where the file cannot be opened, is no
    // regular file, or another holds its lock (EWOULDBLOCK: a lesson that
    // runs again, or another window deciding on it).
    explicit HeldRecord(QString path);
    ~HeldRecord();
    HeldRecord(const HeldRecord&) = delete;
    HeldRecord& operator=(const HeldRecord&) = delete;

    // The record as it is now, read once.
    const RecordFile& record();

    // Appends `mark` (after ending a torn last line) and syncs it; a mark
    // that ends the lesson puts it on the list of ended lessons too.
    // Throws scores::ScoreError where it cannot be written.
    void append(const Mark& mark);

private:
    QString path_;
    int fd_ = -1;
    std::optional<RecordFile> record_;
};

// Appends a mark to another lesson's record (one found lost), under the
// lock its program held: throws scores::ScoreError where the lesson runs
// again (EWOULDBLOCK) or the file cannot be written.
void append_mark(const QString& record_path, const Mark& mark);

} // namespace history
