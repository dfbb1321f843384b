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
    return QFileInfo(record.path).completeBaseName();
}

void keep_each_number_once(QList<Award>& awards)
{
    const auto by_number = [](const Award& a, const Award& b) { return a.number < b.number; };
    std::stable_sort(awards.begin(), awards.end(), by_number);
    const auto same_number = [](const Award& a, const Award& b) { return a.number == b.number; };
    awards.erase(std::unique(awards.begin(), awards.end(), same_number), awards.end());
}

// A lesson whose header was lost is placed by its first award; one with
// neither goes last.
Moment start_of(const Lesson& lesson)
{
    if (lesson.header)
        return lesson.header->started;
    if (!lesson.awards.isEmpty())
        return lesson.awards.front().moment;
    return Moment{std::numeric_limits<std::int64_t>::max(), 0};
}

} // namespace

QList<Lesson> lessons_of(const QList<RecordFile>& records)
{
    QList<Lesson> lessons;
    QHash<QString, qsizetype> index;
    for (const RecordFile& record : records) {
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
        lesson.awards.append(record.awards);
        lesson.marks.append(record.marks);
    }
    for (Lesson& lesson : lessons) {
        keep_each_number_once(lesson.awards);
        lesson.start = start_of(lesson);
    }
    std::sort(lessons.begin(), lessons.end(), [](const Lesson& a, const Lesson& b) {
        if (a.start.utc_msecs != b.start.utc_msecs)
            return a.start.utc_msecs < b.start.utc_msecs;
        return a.id < b.id;
    });
    return lessons;
}

} // namespace history
