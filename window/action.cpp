/*
 * Reports each failed action twice: a labelled line through report, and the teacher's words in a
 * notice beside the pressed widget.
 */
#include "action.h"

#include "console.h"
#include "failure_words.h"
#include "notice.h"

#include <string>

namespace classroom {

void report_failure(const char* action, QWidget* pressed, const std::exception& failure)
{
    report(std::string(action) + ": " + failure.what());
    show_notice(pressed, action_failure_words(failure));
}

} // namespace classroom
