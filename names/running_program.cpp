/*
 * Resolves the /proc/self/exe link to the program's path, or empty.
 */
#include "running_program.h"

#include <QFileInfo>

namespace names {

QString running_program()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace names
