#include "lesson_states.h"

#include <QHash>

#include <optional>

namespace history {

namespace {

struct End {
    enum class Kind : std::uint8_t { counted, set_aside, taken_back, open };
    Kind kind = Kind::open;
    QString by;  // the lesson that took it back
};

// Taken back wins over set aside: two windows that started together may
// both have offered the lesson, and the one that took it back put its
// points into a table.
End own_end(const Lesson& lesson, bool running)
{
    if (running)
        return {End::Kind::counted, {}};
    End end;
    for (const Mark& mark : lesson.marks) {
        switch (mark.kind) {
        case Mark::Kind::saved:
        case Mark::Kind::combined:
            return {End::Kind::counted, {}};
        case Mark::Kind::set_aside:
            if (end.kind != End::Kind::taken_back)
                end = {End::Kind::set_aside, {}};
            break;
        case Mark::Kind::taken_back:
            end = {End::Kind::taken_back, mark.detail};
            break;
        case Mark::Kind::saving:
        case Mark::Kind::taking_back:
            break;
        }
    }
    return end;
}

// A lesson that took another back and was stopped before the other's
// file got its mark: the other is still the taker's.
void take_unmarked(const QList<Lesson>& lessons, const QHash<QString, qsizetype>& index, QList<End>& ends)
{
    for (const Lesson& taker : lessons)
        for (const Mark& mark : taker.marks) {
            const qsizetype taken = index.value(mark.detail, -1);
            if (mark.kind == Mark::Kind::taking_back && taken >= 0 && ends[taken].kind == End::Kind::open)
                ends[taken] = {End::Kind::taken_back, taker.id};
        }
}

// Follows the lessons that took each other back to one that ended; a
// chain that loops or names a lesson not in the folder ends unsaved.
AwardState resolve(qsizetype lesson, const QList<End>& ends, const QHash<QString, qsizetype>& index,
                   QList<std::optional<AwardState>>& states)
{
    QList<qsizetype> chain;  // short: a lesson taken back by one taken back in turn
    AwardState state = AwardState::unsaved;
    for (qsizetype at = lesson; at >= 0 && !chain.contains(at);) {
        if (states[at]) {
            state = *states[at];
            break;
        }
        chain.append(at);
        const End& end = ends[at];
        if (end.kind != End::Kind::taken_back) {
            state = end.kind == End::Kind::counted     ? AwardState::counted
                    : end.kind == End::Kind::set_aside ? AwardState::set_aside
                                                       : AwardState::unsaved;
            break;
        }
        at = index.value(end.by, -1);
    }
    for (qsizetype at : chain)
        states[at] = state;
    return state;
}

} // namespace

QList<AwardState> lesson_states(const QList<Lesson>& lessons, const QString& running_lesson)
{
    QHash<QString, qsizetype> index;
    QList<End> ends;
    for (qsizetype i = 0; i < lessons.size(); ++i) {
        index.insert(lessons[i].id, i);
        ends.append(own_end(lessons[i], lessons[i].id == running_lesson));
    }
    take_unmarked(lessons, index, ends);
    QList<std::optional<AwardState>> known(lessons.size());
    QList<AwardState> states;
    for (qsizetype i = 0; i < lessons.size(); ++i)
        states.append(resolve(i, ends, index, known));
    return states;
}

} // namespace history
