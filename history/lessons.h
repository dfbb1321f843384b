#pragma once

// The records of a folder as lessons: one a lesson id, however many files
// carry it (a copy beside the original).

#include "award.h"

#include <QList>
#include <QString>

#include <optional>

namespace history {

// A record as the history keeps it while it is read: its awards moved
// into the history's list, at [begin, end).
struct LessonFile {
    RecordFile record;                 // without its awards
    std::optional<Moment> first_award;
    qsizetype begin = 0;
    qsizetype end = 0;
    bool numbered_once = true;         // its awards' numbers rise, as its writer numbers them
};

// Points into the files it was made of, which must outlive it.
struct Lesson {
    QString id;
    Moment start;                          // its header's, else its first award's
    const LessonHeader* header = nullptr;  // none where no file had one
    QList<qsizetype> files;                // into the files, in their order
    QList<Mark> marks;                     // of all its files, in their order
};

// Sorted by start, then id.
QList<Lesson> lessons_of(const QList<LessonFile>& files);

} // namespace history
