/*
 * Builds the records' path under the working folder and reads its history with the running
 * lesson's id.
 */
#include "lesson_history.h"

#include "lesson_keeping.h"
#include "record_folder.h"
#include "working_folder.h"

namespace classroom {

QString records_folder()
{
    return working_folder() + QLatin1Char('/') + history::record_folder_name;
}

history::History read_lesson_history()
{
    return history::read_history(records_folder(), running_lesson_id());
}

} // namespace classroom
