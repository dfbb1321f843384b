#include "running_program.h"

#include <QDir>

#include <windows.h>

#include <vector>

namespace names {

// The module of the process itself, asked with room enough for any path.
QString running_program()
{
    for (DWORD room = MAX_PATH;; room *= 2) {
        std::vector<wchar_t> path(room);
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), room);
        if (length == 0)
            return {};
        if (length < room)
            return QDir::fromNativeSeparators(QString::fromWCharArray(path.data(), int(length)));
    }
}

} // namespace names
