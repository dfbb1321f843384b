#include "lesson_history.h"

#include "record_folder.h"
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

history::History read_lesson_history()
{
    return history::read_history(records_folder(), running_lesson_id());
}

} // namespace classroom
