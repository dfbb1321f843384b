#pragma once

// The history gathered record by record: each record's awards move into
// one list as it comes, so that a term's history is never held twice.

#include "history_view.h"
#include "lessons.h"

namespace history {

class HistoryBuilder {
public:
    void add(RecordFile record);
    History finish(const QString& running_lesson) &&;

private:
    void add_first_totals(History& history, const QList<Lesson>& lessons, const QList<AwardState>& states) const;
    void place_awards(const QList<Lesson>& lessons, const QList<AwardState>& states);

    QList<LessonFile> files_;
    QList<LessonAward> awards_;  // until finish, `lesson` is the file's index
};

} // namespace history
