/*
 * Moves already-read records one by one into a HistoryBuilder, then finishes the history for the
 * running lesson.
 */
#include "history_view.h"

#include "history_builder.h"

#include <utility>

namespace history {

History history_of(QList<RecordFile> records, const QString& running_lesson)
{
    HistoryBuilder builder;
    for (RecordFile& record : records)
        builder.add(std::move(record));
    records = {};
    return std::move(builder).finish(running_lesson);
}

} // namespace history
