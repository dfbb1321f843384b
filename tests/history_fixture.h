#pragma once

// Lesson histories built in memory for the chart window's views: awards on
// days counted back from today, with the totals they lead to, added
// oldest first as the history holds them.

#include "history_view.h"

#include <QDateTime>
#include <QMap>

class HistoryBuilder {
public:
    HistoryBuilder& starting(const QString& name, qlonglong total)
    {
        history_.first_totals.append({name, QString::number(total)});
        totals_[name] = total;
        return *this;
    }

    // An award `days_ago` days before today at `hour`; one that is not
    // counted leaves the name's total as it was.
    HistoryBuilder& award(const QString& name, int days_ago, int hour, qlonglong points,
                          history::AwardState state = history::AwardState::counted)
    {
        if (history_.lessons.isEmpty())
            history_.lessons.append(QStringLiteral("lesson-1"));
        const qlonglong total = totals_.value(name) + points;
        if (state == history::AwardState::counted)
            totals_[name] = total;
        history::LessonAward a;
        a.award.number = std::uint64_t(history_.awards.size() + 1);
        a.award.moment = history::Moment::of(QDateTime(QDate::currentDate().addDays(-days_ago), QTime(hour, 0)));
        a.award.name = name;
        a.award.points = QString::number(points);
        a.award.total = QString::number(total);
        a.state = state;
        history_.awards.append(a);
        return *this;
    }

    HistoryBuilder& damaged(const QString& file, std::uint64_t line)
    {
        history_.damaged.append({file, line, history::DamagedLine::Why::check});
        return *this;
    }

    history::History build() const { return history_; }

private:
    history::History history_;
    QMap<QString, qlonglong> totals_;
};
