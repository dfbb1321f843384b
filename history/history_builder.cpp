#include "history_builder.h"

#include "lesson_states.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace history {

void HistoryBuilder::add(RecordFile record)
{
    LessonFile file;
    file.begin = awards_.size();
    if (!record.awards.isEmpty())
        file.first_award = record.awards.front().moment;
    for (qsizetype i = 0; i < record.awards.size(); ++i) {
        Award& award = record.awards[i];
        if (i > 0 && award.number <= awards_.back().award.number)
            file.numbered_once = false;
        awards_.append(LessonAward{std::move(award), std::int32_t(files_.size()), AwardState::counted});
    }
    record.awards = {};
    file.end = awards_.size();
    file.record = std::move(record);
    files_.append(std::move(file));
}

// A name's first appearance gives its first total: in a header, the
// total there; in a counted award, 0, as the add-points rule took it in
// (a later header's total already holds that award). Lessons in their
// order, each one's header before its awards.
void HistoryBuilder::add_first_totals(History& history, const QList<Lesson>& lessons,
                                      const QList<AwardState>& states) const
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
        if (states[i] != AwardState::counted)
            continue;
        for (qsizetype file : lesson.files)
            for (qsizetype at = files_[file].begin; at < files_[file].end; ++at)
                appear(awards_[at].award.name, zero, awards_[at].award.moment);
    }
}

// Each award gets its lesson and state; a lesson of several files (a
// copy beside the original) or of numbers out of order keeps each number
// once, the first file's.
void HistoryBuilder::place_awards(const QList<Lesson>& lessons, const QList<AwardState>& states)
{
    QList<std::int32_t> lesson_of(files_.size());
    QList<bool> checked(lessons.size(), false);
    for (qsizetype i = 0; i < lessons.size(); ++i)
        for (qsizetype file : lessons[i].files) {
            lesson_of[file] = std::int32_t(i);
            checked[i] = checked[i] || lessons[i].files.size() > 1 || !files_[file].numbered_once;
        }
    QHash<std::int32_t, QSet<std::uint64_t>> numbers;
    bool repeated = false;
    for (LessonAward& award : awards_) {
        const std::int32_t lesson = lesson_of[award.lesson];
        award.lesson = lesson;
        award.state = states[lesson];
        if (!checked[lesson])
            continue;
        QSet<std::uint64_t>& seen = numbers[lesson];
        if (seen.contains(award.award.number)) {
            award.lesson = -1;
            repeated = true;
        }
        seen.insert(award.award.number);
    }
    if (repeated)
        awards_.removeIf([](const LessonAward& award) { return award.lesson < 0; });
}

History HistoryBuilder::finish(const QString& running_lesson) &&
{
    const QList<Lesson> lessons = lessons_of(files_);
    const QList<AwardState> states = lesson_states(lessons, running_lesson);
    History history;
    for (const Lesson& lesson : lessons)
        history.lessons.append(lesson.id);
    add_first_totals(history, lessons, states);
    place_awards(lessons, states);
    // Two windows' lessons interleave; by moment, then lesson and number,
    // which keeps a lesson's awards in their order.
    const auto earlier = [](const LessonAward& a, const LessonAward& b) {
        return std::tie(a.award.moment.utc_msecs, a.lesson, a.award.number) <
               std::tie(b.award.moment.utc_msecs, b.lesson, b.award.number);
    };
    if (!std::is_sorted(awards_.begin(), awards_.end(), earlier))
        std::sort(awards_.begin(), awards_.end(), earlier);
    history.awards = std::move(awards_);
    for (const LessonFile& file : files_) {
        history.damaged.append(file.record.damaged);
        history.more_damaged += file.record.more_damaged;
    }
    return history;
}

} // namespace history
