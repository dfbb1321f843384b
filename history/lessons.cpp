/*
 * Groups a folder's record files into lessons by id, so that copies of one record join one lesson.
 * Each lesson keeps its files' indexes and marks in file order, the first header found among them
 * as a pointer into `files`, and a start taken from that header or its first award. The result is
 * sorted by start, with ties broken by id.
 */
#include "lessons.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>

namespace history {

namespace {

QString lesson_id(const RecordFile& record)
{
    if (record.has_header && !record.header.id.isEmpty())
        return record.header.id;
    // Without a header id, the file name up to its last dot serves as the id.
    return QFileInfo(record.path).completeBaseName();
}

// A lesson whose header was lost is placed by its first award; one with
// neither goes last.
Moment start_of(const Lesson& lesson, const QList<LessonFile>& files)
{
    if (lesson.header)
        return lesson.header->started;
    for (qsizetype file : lesson.files)
        if (files[file].first_award)
            return *files[file].first_award;
    // The largest millisecond count sorts after every real moment.
    return Moment{std::numeric_limits<std::int64_t>::max(), 0};
}

} // namespace

QList<Lesson> lessons_of(const QList<LessonFile>& files)
{
    QList<Lesson> lessons;
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const RecordFile& record = files[i].record;
        const QString id = lesson_id(record);
        auto found = index.constFind(id);
        if (found == index.cend()) {
            found = index.insert(id, lessons.size());
            lessons.append(Lesson{});
            lessons.back().id = id;
        }
        Lesson& lesson = lessons[found.value()];
        if (!lesson.header && record.has_header)
            lesson.header = &record.header;
        lesson.files.append(i);
        lesson.marks.append(record.marks);
    }
    for (Lesson& lesson : lessons)
        lesson.start = start_of(lesson, files);
    std::sort(lessons.begin(), lessons.end(), [](const Lesson& a, const Lesson& b) {
        if (a.start.utc_msecs != b.start.utc_msecs)
            return a.start.utc_msecs < b.start.utc_msecs;
        // Ids are unique here, so equal starts still sort the same way each time.
        return a.id < b.id;
    });
    return lessons;
}

} // namespace history
