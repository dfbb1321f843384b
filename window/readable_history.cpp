/*
 * Reads the export's history, turning any std::exception from the reader into an empty history and
 * a reported cause.
 */
#include "readable_history.h"

#include "console.h"

#include <exception>
#include <string>

namespace classroom {

history::History readable_history(const std::function<history::History()>& read, QString* why_not)
{
    try {
        return read();
    } catch (const std::exception& e) {
        report(std::string("history: not read for the export: ") + e.what());
        if (why_not)
            *why_not = QString::fromStdString(e.what());
        return {};
    }
}

} // namespace classroom
