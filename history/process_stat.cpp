#include "process_stat.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace history {

// /proc/<pid>/stat: the program's name, in parentheses, may hold spaces
// and parentheses itself, so the fields are counted after the last ')'.
// There the state is field 3 and the start time field 22.
std::optional<ProcessStat> process_stat(std::int64_t process)
{
    if (process <= 0)
        return {};
    QFile file(QStringLiteral("/proc/%1/stat").arg(process));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.readAll();
    const qsizetype name_end = line.lastIndexOf(')');
    if (name_end < 0)
        return {};
    const QList<QByteArray> fields = line.mid(name_end + 1).simplified().split(' ');
    constexpr qsizetype state_field = 3, start_field = 22, first_field = 3;
    if (fields.size() <= start_field - first_field || fields[state_field - first_field].size() != 1)
        return {};
    bool read = false;
    const std::int64_t start = fields[start_field - first_field].toLongLong(&read);
    if (!read)
        return {};
    // A process that ended but was not yet waited for by its parent runs no more.
    const char state = fields[state_field - first_field][0];
    return ProcessStat{start, state != 'Z' && state != 'X'};
}

} // namespace history
