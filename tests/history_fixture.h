#pragma once

// Lesson histories built in memory for the chart window's views: awards on
// days counted back from today, with the totals they lead to, added
// oldest first as the history holds them.

#include "history_view.h"

#include <QDateTime>
#include <QMap>

class HistoryBuilder {
public:
    // A name a lesson's header listed `days_ago` days before today.
    HistoryBuilder& starting(const QString& name, qlonglong total, int days_ago)
    {
        seen(name, total, moment(days_ago, 8));
        return *this;
    }

    // An award `days_ago` days before today at `hour`; one that is not
    // counted leaves the name's total as it was.
    HistoryBuilder& award(const QString& name, int days_ago, int hour, qlonglong points,
                          history::AwardState state = history::AwardState::counted)
    {
        if (history_.lessons.isEmpty())
            history_.lessons.append(QStringLiteral("lesson-1"));
        const history::Moment at = moment(days_ago, hour);
        const qlonglong total = totals_.value(name) + points;
        if (state == history::AwardState::counted) {
            if (!totals_.contains(name))
                seen(name, 0, at);
            totals_[name] = total;
        }
        history::LessonAward a;
        a.award.number = std::uint64_t(history_.awards.size() + 1);
        a.award.moment = at;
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
    static history::Moment moment(int days_ago, int hour)
    {
        return history::Moment::of(QDateTime(QDate::currentDate().addDays(-days_ago), QTime(hour, 0)));
    }

    // Where the history first names `name`, as its reader tells it.
    void seen(const QString& name, qlonglong total, const history::Moment& at)
    {
        history_.first_totals.append({name, QString::number(total)});
        history_.first_seen.append(at);
        totals_[name] = total;
    }

    history::History history_;
    QMap<QString, qlonglong> totals_;
};
