#pragma once

// The records of a folder as lessons: one a lesson id, however many files
// carry it (a copy beside the original), each award once.

#include "award.h"

#include <QList>
#include <QString>

namespace history {

struct Lesson {
    QString id;
    Moment start;                     // its header's, else its first award's
    const LessonHeader* header = nullptr;  // into the records read; none where no file had one
    QList<Award> awards;              // by number, each number once
    QList<Mark> marks;                // of all its files, in their order
};

// Sorted by start, then id.
QList<Lesson> lessons_of(const QList<RecordFile>& records);

} // namespace history
