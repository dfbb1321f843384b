#include "readable_history.h"

#include <exception>

namespace classroom {

history::History readable_history(const std::function<history::History()>& read)
{
    try {
        return read();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace classroom
