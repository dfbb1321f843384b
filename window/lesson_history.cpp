#include "lesson_history.h"

#include "record_folder.h"
#include "record_reader.h"
#include "working_folder.h"

namespace classroom {

QString records_folder()
{
    return working_folder() + QLatin1Char('/') + history::record_folder_name;
}

QString running_lesson_id()
{
    return QString();
}

// Every record of the folder, read whole and put together.
history::History read_lesson_history()
{
    QList<history::RecordFile> records;
    for (const QString& path : history::record_files(records_folder()))
        records.append(history::read_record_file(path));
    return history::history_of(records, running_lesson_id());
}

} // namespace classroom
