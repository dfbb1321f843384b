// Writes a term of lesson records for the benchmarks: LESSONS lessons, one
// a school day going back from today, AWARDS awards each over the built-in
// roster's names, each lesson saved. Run as
//   make_history FOLDER [LESSONS [AWARDS]]
// FOLDER is the scores folder; the records go into its 历史记录.
#include "lesson_record.h"
#include "name.h"
#include "record_folder.h"
#include "roster.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QString>

#include <gmpxx.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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
    for (int left = back; left > 0;) {
        day = day.addDays(-1);
        if (day.dayOfWeek() <= 5)
            --left;
    }
    return QDateTime(day, QTime(8, 0)).toOffsetFromUtc(QDateTime(day, QTime(8, 0)).offsetFromUtc());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: make_history FOLDER [LESSONS [AWARDS]]\n", stderr);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(history::record_folder_name);
    const int lessons = argc > 2 ? std::atoi(argv[2]) : 200;
    const int awards = argc > 3 ? std::atoi(argv[3]) : 40;
    const QStringList names = roster_names();
    std::map<QString, mpz_class> totals;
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
            const int points = int((draw >> 20) % 7) - 1;
            totals[name] += points;
            record.add(history::Award{0, history::Moment::of(start.addSecs(60 * i)), name, QString::number(points),
                                      QString::fromStdString(totals[name].get_str())});
        }
        record.mark(history::Mark{history::Mark::Kind::saved, history::Moment::of(start.addSecs(60 * awards)),
                                  QString()});
    }
    return 0;
}
