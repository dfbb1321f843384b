#include "lesson_history.h"

#include "working_folder.h"

namespace classroom {

QString records_folder()
{
    return working_folder() + QStringLiteral("/历史记录");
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
