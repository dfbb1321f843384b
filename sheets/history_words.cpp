/*
 * Turns lesson records' names, award states and lists of Mondays into the Chinese texts of the
 * workbook's history sheets. lesson_words parses a record's name with start_day and start_time and
 * formats it with day_words. weekly_header asks in_one_year whether each week's label needs its
 * year.
 */
#include "history_words.h"

#include <QTime>

#include <algorithm>

namespace classroom {

namespace {

// A record's name begins with its lesson's local start, "yyyy-MM-dd
// HH.mm.ss": read as a day and a time of day, whatever the time zone.
QDate start_day(const QString& id)
{
    // A space must follow the ten-character date. A name like "notes" or a bare date gives an
    // invalid day, and lesson_words then falls back to the name itself.
    return id.size() > 10 && id[10] == QLatin1Char(' ') ? QDate::fromString(id.left(10), QStringLiteral("yyyy-MM-dd"))
                                                         : QDate();
}

QTime start_time(const QString& id)
{
    return QTime::fromString(id.mid(11, 8), QStringLiteral("HH.mm.ss"));
}

QString day_words(const QDate& day)
{
    return QStringLiteral("%1月%2日").arg(day.month()).arg(day.day());
}

bool in_one_year(const QList<QDate>& days)
{
    // An empty list counts as one year, and front() is never called for it.
    return std::all_of(days.cbegin(), days.cend(), [&](const QDate& d) { return d.year() == days.front().year(); });
}

} // namespace

QStringList award_sheet_header()
{
    return {QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("姓名"), QStringLiteral("分数"),
            QStringLiteral("加分后总分"), QStringLiteral("课"), QStringLiteral("不要了")};
}

QString lesson_words(const QString& lesson_id)
{
    const QDate day = start_day(lesson_id);
    const QTime time = start_time(lesson_id);
    if (!day.isValid() || !time.isValid())
        return lesson_id;
    return day_words(day) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm"));
}

QString set_aside_words(history::AwardState state)
{
    switch (state) {
    case history::AwardState::counted:
        return QStringLiteral("否");
    case history::AwardState::set_aside:
        return QStringLiteral("是");
    case history::AwardState::unsaved:
        break;
    }
    // Reached for unsaved and for any value outside the three cases.
    return QStringLiteral("未保存");
}

QStringList weekly_header(const QList<QDate>& mondays)
{
    const bool with_year = !in_one_year(mondays);
    QStringList header{QStringLiteral("姓名")};
    for (const QDate& monday : mondays) {
        const QString week = (with_year ? QStringLiteral("%1年").arg(monday.year()) : QString()) + day_words(monday) +
                             QStringLiteral("那周");
        // Each week adds two columns, so the k-th Monday (k from 0) owns columns 2k+1 and 2k+2,
        // after 姓名 in column 0.
        header << week + QStringLiteral(" 得分") << week + QStringLiteral(" 总分");
    }
    return header;
}

} // namespace classroom
