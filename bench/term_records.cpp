/*
 * Writes a benchmark term of lesson records into `folder`: for each of `lessons` past weekdays it
 * opens a LessonRecord whose header lists every roster name's running total so far, adds `awards`
 * pseudo-random awards a minute apart, and marks the lesson saved. One map of big-integer totals
 * lives across all lessons, so each header and award carries totals that continue from earlier
 * lessons.
 */
#include "term_records.h"

#include "lesson_record.h"
#include "name.h"
#include "record_folder.h"
#include "roster.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <gmpxx.h>

#include <map>

namespace {

QStringList roster_names()
{
    QStringList names;
    for (const scores::Name& name : scores::cut_roster(scores::join_roster()))
        names.append(QString::fromStdU32String(name));
    return names;
}

// The school day `back` days before today, at 08:00 local time.
QDateTime lesson_start(int back)
{
    QDate day = QDate::currentDate();
    // Counts weekdays only, since dayOfWeek gives 1 for Monday through 7 for Sunday; with back 1
    // on a Monday, it steps past Sunday and Saturday and stops on Friday.
    for (int left = back; left > 0;) {
        day = day.addDays(-1);
        if (day.dayOfWeek() <= 5)
            --left;
    }
    // Pins the time to the UTC offset local time has on that day, so later addSecs keep that
    // offset.
    return QDateTime(day, QTime(8, 0)).toOffsetFromUtc(QDateTime(day, QTime(8, 0)).offsetFromUtc());
}

} // namespace

void write_term(const QString& folder, int lessons, int awards)
{
    const QStringList names = roster_names();
    std::map<QString, mpz_class> totals;
    // A fixed seed makes every run write the same names and points.
    unsigned draw = 12345;
    for (int lesson = lessons; lesson > 0; --lesson) {
        const QDateTime start = lesson_start(lesson);
        history::LessonHeader header;
        header.started = history::Moment::of(start);
        header.id = history::new_record_id(header.started);
        header.computer = QStringLiteral("bench");
        header.version = QStringLiteral("bench");
        for (const QString& name : names)
            header.totals.append({name, QString::fromStdString(totals[name].get_str())});
        history::LessonRecord record(folder, header);
        for (int i = 0; i < awards; ++i) {
            draw = draw * 1103515245u + 12345u;
            const QString& name = names[qsizetype((draw >> 8) % unsigned(names.size()))];
            // The remainder runs 0 to 6, so points run from -1 to 5.
            const int points = int((draw >> 20) % 7) - 1;
            totals[name] += points;
            record.add(history::Award{0, history::Moment::of(start.addSecs(60 * i)), name, QString::number(points),
                                      QString::fromStdString(totals[name].get_str())});
        }
        record.mark(history::Mark{history::Mark::Kind::saved, history::Moment::of(start.addSecs(60 * awards)),
                                  QString()});
    }
}
