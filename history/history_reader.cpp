#include "history_view.h"

#include "error.h"
#include "record_folder.h"
#include "record_reader.h"

namespace history {

// A record that cannot be read (taken away meanwhile, no permission) is
// named in the note rather than hiding every other lesson.
History read_history(const QString& folder, const QString& running_lesson)
{
    QList<RecordFile> records;
    QList<DamagedLine> unread;
    for (const QString& path : record_files(folder)) {
        try {
            records.append(read_record_file(path));
        } catch (const scores::ScoreError&) {
            unread.append(DamagedLine{path, 0, DamagedLine::Why::unknown});
        }
    }
    History history = history_of(records, running_lesson);
    history.damaged.append(unread);
    return history;
}

} // namespace history
