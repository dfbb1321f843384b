#pragma once

// The history as the growth views and the export read it: every award of
// every lesson of the folder once, with its lesson and whether it counts.

#include "award.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace history {

enum class AwardState : std::uint8_t {
    counted,    // in the scores (saved), or in the running lesson
    set_aside,  // the teacher chose "不要了" for its lesson
    unsaved,    // a lost lesson not yet taken back or set aside
};

struct LessonAward {
    Award award;
    std::int32_t lesson = 0;   // the index in History::lessons of the lesson that recorded it
    AwardState state = AwardState::counted;
};

struct History {
    QStringList lessons;            // the lessons' ids
    // Each name's total before its first recorded award, in the order
    // names first appear (lessons in order, each one's header before its
    // counted awards): a name first seen in a header starts at its total
    // there, one first seen in a counted award at 0, as the add-points
    // rule took it in.
    QList<StartTotal> first_totals;
    // Beside first_totals: where each name first appears, the start of
    // that lesson or the moment of that award. Its lines in "成长" and
    // "每周" begin there.
    QList<Moment> first_seen;
    QList<LessonAward> awards;      // oldest first
    QList<DamagedLine> damaged;     // skipped lines, for the note; line 0: a record that could not be read
    std::uint64_t more_damaged = 0; // skipped lines beyond those listed
};

// Reads every record of `folder` (the running lesson's too, by its id).
// Throws scores::ScoreError where the folder cannot be listed.
History read_history(const QString& folder, const QString& running_lesson);
// The same from records already read (tests, the export of a folder).
// Their awards move into the history: a term's history is not held twice.
History history_of(QList<RecordFile> records, const QString& running_lesson);

// "成长": a student's total at the end of each day with lessons.
struct GrowthDay {
    QDate day;
    QString total;         // decimal
    QString day_points;    // decimal: that day's counted points
};
struct GrowthLine {
    QString name;
    QList<GrowthDay> days; // every day with lessons, from the name's first appearance
};
// One line a name, in the order names first appear (first totals, then awards).
QList<GrowthLine> growth_by_day(const History& history);

// "明细": the awards of a period, newest first, and each name's sum there.
enum class Period : std::uint8_t { today, this_week, this_month, this_term, all };
// The first day of `period` around `today`: weeks begin on Monday, terms
// on 1 February and 1 September.
QDate period_start(Period period, QDate today);
QList<LessonAward> awards_in(const History& history, Period period, QDate today);
struct PeriodSum {
    QString name;
    QString sum;           // decimal, counted awards only
};
QList<PeriodSum> sums_in(const QList<LessonAward>& awards);

// "每周" of the export: one column a week with lessons.
struct WeekCell {
    QString earned;        // decimal: counted points that week
    QString total;         // decimal: the total at the week's end
};
struct WeekRow {
    QString name;
    QList<WeekCell> weeks;
};
struct WeeklyTable {
    QList<QDate> mondays;  // the weeks with lessons, oldest first
    QList<WeekRow> rows;
};
WeeklyTable weekly_table(const History& history);

} // namespace history

// A million awards grow their list by moving its memory, not by copying.
Q_DECLARE_TYPEINFO(history::LessonAward, Q_RELOCATABLE_TYPE);
