#include "history_view.h"

#include "lesson_states.h"
#include "lessons.h"

#include <QHash>

#include <algorithm>

namespace history {

namespace {

QList<LessonAward> awards_of(const QList<Lesson>& lessons, const QList<AwardState>& states)
{
    QList<LessonAward> awards;
    for (qsizetype i = 0; i < lessons.size(); ++i)
        for (const Award& award : lessons[i].awards)
            awards.append(LessonAward{award, std::int32_t(i), states[i]});
    // Two windows' lessons interleave; a lesson's own awards keep their order.
    std::stable_sort(awards.begin(), awards.end(), [](const LessonAward& a, const LessonAward& b) {
        return a.award.moment.utc_msecs < b.award.moment.utc_msecs;
    });
    return awards;
}

// A name's first appearance gives its first total: in a header, the
// total there; in a counted award, 0, as the add-points rule took it in
// (a later header's total already holds that award). Lessons in their
// order, each one's header before its awards.
void add_first_totals(History& history, const QList<Lesson>& lessons, const QList<AwardState>& states)
{
    QHash<QString, qsizetype> index;
    const auto appear = [&](const QString& name, const QString& total, const Moment& moment) {
        if (index.contains(name))
            return;
        index.insert(name, history.first_totals.size());
        history.first_totals.append({name, total});
        history.first_seen.append(moment);
    };
    const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < lessons.size(); ++i) {
        const Lesson& lesson = lessons[i];
        if (lesson.header)
            for (const StartTotal& total : lesson.header->totals)
                appear(total.first, total.second, lesson.start);
        if (states[i] == AwardState::counted)
            for (const Award& award : lesson.awards)
                appear(award.name, zero, award.moment);
    }
}

} // namespace

History history_of(const QList<RecordFile>& records, const QString& running_lesson)
{
    const QList<Lesson> lessons = lessons_of(records);
    History history;
    for (const Lesson& lesson : lessons)
        history.lessons.append(lesson.id);
    const QList<AwardState> states = lesson_states(lessons, running_lesson);
    history.awards = awards_of(lessons, states);
    add_first_totals(history, lessons, states);
    for (const RecordFile& record : records)
        history.damaged.append(record.damaged);
    return history;
}

} // namespace history
