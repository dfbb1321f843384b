// A chart window over a made-up term of the built-in roster, for the
// README's pictures of "成长" and "明细" (tools/history-screenshots.sh):
// six weeks of school days, one lesson a day with a few awards each,
// one lesson set aside and today's last awards not yet saved.
//
//   term_window ROSTER 成长|明细
#include "chart_facility.h"
#include "module_loader.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QScreen>
#include <QTextStream>
#include <QToolBar>

#include <cstdio>

using namespace classroom;

namespace {

// Reads the roster file as one name per line, trimmed, skipping blank lines and lines that begin
// with '#'. A file that cannot be opened gives an empty list rather than an error.
QStringList roster_names(const QString& path)
{
    QFile file(path);
    QStringList names;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            names << line;
    }
    return names;
}

// Builds a whole term in memory. Every name starts with a total of 5 to 24, stamped 08:00 six
// weeks ago. Each weekday from that day through today becomes one lesson, named by its ISO date
// and holding 8 to 19 awards. The fixed seed gives the same draws on every run, but the dates move
// with today.
history::History made_up_term(const QStringList& names)
{
    QRandomGenerator random(20261217);
    history::History term;
    QList<long> totals;
    const QDate today = QDate::currentDate();
    QDate day = today.addDays(-7 * 6);
    const QDateTime begun(day, QTime(8, 0));
    for (const QString& name : names) {
        // totals runs in step with names, so totals[who] always holds that student's counted total
        // so far.
        totals.append(long(random.bounded(5, 25)));
        term.first_totals.append({name, QString::number(totals.constLast())});
        term.first_seen.append(history::Moment::of(begun));
    }
    // Saturday and Sunday have dayOfWeek 6 and 7, so only Monday to Friday become lessons.
    for (; day <= today; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        // Taken before the append, so the value is the index the new lesson gets in term.lessons,
        // and each award points back at it.
        const auto lesson = std::int32_t(term.lessons.size());
        term.lessons.append(day.toString(Qt::ISODate));
        const int awards = int(random.bounded(8, 20));
        for (int a = 0; a < awards; ++a) {
            const auto who = qsizetype(random.bounded(int(names.size())));
            // One draw in ten takes a point away (-1); the rest give 1 to 3.
            const long points = random.bounded(10) == 0 ? -1 : long(random.bounded(1, 4));
            history::LessonAward award;
            award.lesson = lesson;
            award.award.number = std::uint64_t(a + 1);
            // Four awards per hour from 09:02, at minutes 2, 15, 28 and 41. For example, a = 5
            // gives hour 9 + 1 = 10 and minute 1 * 13 + 2 = 15, so 10:15.
            award.award.moment = history::Moment::of(QDateTime(day, QTime(9 + a / 4, (a % 4) * 13 + 2)));
            award.award.name = names[who];
            award.award.points = QString::number(points);
            // The shown total is the counted total plus this award. Only counted awards then move
            // totals[who], so the next award's total ignores set-aside and unsaved ones.
            award.award.total = QString::number(totals[who] + points);
            // A lesson the teacher chose "不要了" for, and today's last awards
            // of a lesson never saved.
            if (day == today.addDays(-9))
                award.state = history::AwardState::set_aside;
            else if (day == today && a >= awards - 3)
                award.state = history::AwardState::unsaved;
            else
                totals[who] += points;
            term.awards.append(award);
        }
    }
    return term;
}

} // namespace

// Takes exactly two arguments: the roster file and the text of the toolbar action to open. Without
// them it prints usage and exits with 2.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: term_window ROSTER 成长|明细\n", stderr);
        return 2;
    }
    const QStringList names = roster_names(QString::fromLocal8Bit(argv[1]));
    const history::History term = made_up_term(names);
    QList<ChartPoint> points;
    for (qsizetype i = 0; i < names.size(); ++i)
        points.append({names[i], term.first_totals[i].second, term.first_totals[i].second.toDouble()});
    // The chart facility comes from the module loader and is cast to its interface before use.
    auto& facility = *qobject_cast<ChartFacility*>(&module_instance(Module::chart, ChartFacility_iid));
    QWidget* chart = facility.create_chart_window(points, {}, QGuiApplication::primaryScreen(), {},
                                                  [term] { return term; });
    // Covers the whole primary screen, so the picture has the screen's size.
    chart->setGeometry(QGuiApplication::primaryScreen()->geometry());
    chart->show();
    const QString view = QString::fromLocal8Bit(argv[2]);
    // Triggers only the action whose text equals the argument. With no match, the window keeps the
    // view it opened with.
    for (QAction* a : chart->findChild<QToolBar*>()->actions())
        if (a->text() == view)
            a->trigger();
    return app.exec();
}
