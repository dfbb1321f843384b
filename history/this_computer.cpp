/*
 * Gives the host name, and the kernel's boot id for this boot.
 */
#include "lost_lessons.h"

#include <QFile>
#include <QSysInfo>

namespace history {

QString computer_name()
{
    return QSysInfo::machineHostName();
}

QString boot_id()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // Empty where that file cannot be opened.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(64)).trimmed();
}

} // namespace history
