#include "lost_lessons.h"

#include <QSysInfo>

#include <windows.h>

namespace history {

QString computer_name()
{
    return QSysInfo::machineHostName();
}

// Windows keeps no boot id: the moment the computer started stands for
// it, to the ten seconds, which the clock and the time since boot give
// alike each time they are asked during one boot.
QString boot_id()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t now_ticks = (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const std::uint64_t up_ticks = GetTickCount64() * 10000ULL;
    const std::uint64_t boot_seconds = (now_ticks - up_ticks) / 10000000ULL;
    return QStringLiteral("windows-boot-%1").arg((boot_seconds + 5) / 10);
}

} // namespace history
