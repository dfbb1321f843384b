#include "lost_lessons.h"
#include "process_stat.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <optional>

namespace history {

namespace {

struct ProcessStat {
    char state = 0;
    std::int64_t start = 0;
};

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
    return ProcessStat{fields[state_field - first_field][0], start};
}

} // namespace

std::int64_t process_start_ticks(std::int64_t process)
{
    const auto stat = process_stat(process);
    return stat ? stat->start : 0;
}

bool process_lives(std::int64_t process, std::int64_t start)
{
    const auto stat = process_stat(process);
    return stat && stat->start == start && stat->state != 'Z' && stat->state != 'X';
}

} // namespace history
