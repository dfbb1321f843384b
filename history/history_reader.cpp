#include "history_view.h"

#include "error.h"
#include "history_builder.h"
#include "record_folder.h"
#include "record_reader.h"

#include <utility>

namespace history {

// One record at a time, its awards moved into the history as it is read.
// A record that cannot be read (taken away meanwhile, no permission) is
// named in the note rather than hiding every other lesson.
History read_history(const QString& folder, const QString& running_lesson)
{
    HistoryBuilder builder;
    QList<DamagedLine> unread;
    for (const QString& path : record_files(folder)) {
        try {
            builder.add(read_record_file(path));
        } catch (const scores::ScoreError&) {
            unread.append(DamagedLine{path, 0, DamagedLine::Why::unknown});
        }
    }
    History history = std::move(builder).finish(running_lesson);
    history.damaged.append(unread);
    return history;
}

} // namespace history
