/*
 * Builds the note under the 明细 table by naming at most three damaged lines, each by its file name
 * without the folder, joined with "；".
 */
#include "damaged_note.h"

#include <QFileInfo>
#include <QStringList>

namespace classroom {

namespace {

constexpr qsizetype most_named = 3;

} // namespace

QString damaged_note(const QList<history::DamagedLine>& damaged)
{
    QStringList named;
    for (qsizetype i = 0; i < damaged.size() && i < most_named; ++i)
        named << QStringLiteral("“%1” 第 %2 行已损坏，已跳过")
                     .arg(QFileInfo(damaged[i].file).fileName())
                     .arg(damaged[i].line);
    QString note = named.join(QStringLiteral("；"));
    // The count after 等 is of all damaged lines, so five damaged gives three named and "等 5 处".
    if (damaged.size() > most_named)
        note += QStringLiteral("；等 %1 处").arg(damaged.size());
    return note;
}

} // namespace classroom
