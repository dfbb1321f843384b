#include "lost_lessons.h"

#include "error.h"
#include "lesson_record.h"
#include "lesson_runs.h"
#include "record_folder.h"
#include "record_reader.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace history {

namespace {

// A lesson is a few kilobytes; a larger one is offered as far as read.
constexpr std::uint64_t whole_read_bytes = std::uint64_t{8} << 20;

bool ended(const QList<Mark>& marks)
{
    for (const Mark& mark : marks)
        switch (mark.kind) {
        case Mark::Kind::saved:
        case Mark::Kind::combined:
        case Mark::Kind::taken_back:
        case Mark::Kind::set_aside:
            return true;
        case Mark::Kind::saving:
        case Mark::Kind::taking_back:
            break;
        }
    return false;
}

// Whether a lesson that `taker` took back is still its: not saved, and
// taken back by no other (two windows that started together may both
// have offered it).
bool still_taken_by(const RecordFile& record, const QString& taker)
{
    for (const Mark& mark : record.marks)
        if (mark.kind == Mark::Kind::saved || mark.kind == Mark::Kind::combined ||
            (mark.kind == Mark::Kind::taken_back && mark.detail != taker))
            return false;
    return true;
}

// A record that cannot be read now is left for the next start.
std::optional<RecordEnd> end_of(const QString& path)
{
    try {
        return read_record_end(path);
    } catch (const scores::ScoreError&) {
        return {};
    }
}

struct Found {
    QString path;
    RecordEnd end;
    std::optional<std::optional<RecordFile>> body;  // read once, when needed
};

class Search {
public:
    Search(const QString& folder, const FinderContext& context);
    QList<LostLesson> lost();

private:
    const RecordFile* body(qsizetype at);
    bool unended_and_gone(const Found& found) const;
    QHash<QString, qsizetype> takers(qsizetype from);
    bool saved_after_all(qsizetype at, const RecordFile& record) const;
    void repair(qsizetype at, Mark::Kind kind, const QString& detail);
    QList<RecordFile> taken_by(const RecordFile& taker, QSet<QString>& seen);

    const FinderContext& context_;
    QList<Found> records_;
    QHash<QString, qsizetype> index_;
};

std::optional<RecordFile> whole(const QString& path)
{
    try {
        return read_record_file(path, ReadLimits{.max_bytes = whole_read_bytes});
    } catch (const scores::ScoreError&) {
        return {};
    }
}

// A folder that cannot be listed offers nothing: its lessons wait for a
// start that can read them, and the lesson's own record says at its first
// award why the history cannot be written.
QStringList listed(const QString& folder)
{
    try {
        return record_files(folder);
    } catch (const scores::ScoreError&) {
        return {};
    }
}

Search::Search(const QString& folder, const FinderContext& context) : context_(context)
{
    for (const QString& path : listed(folder))
        if (auto end = end_of(path)) {
            index_.insert(end->header.id, records_.size());
            records_.append(Found{path, std::move(*end), {}});
        }
}

const RecordFile* Search::body(qsizetype at)
{
    Found& found = records_[at];
    if (!found.body)
        found.body = whole(found.path);
    return *found.body ? &**found.body : nullptr;
}

bool Search::unended_and_gone(const Found& found) const
{
    return found.end.has_awards && !ended(found.end.last_marks) &&
           !lesson_may_run(found.path, found.end, context_);
}

// The lessons that took others back, by the lesson each took: read only
// where an unended lesson was found, from the lessons after it, one at a
// time (only their marks are kept).
QHash<QString, qsizetype> Search::takers(qsizetype from)
{
    QHash<QString, qsizetype> takers;
    for (qsizetype at = from; at < records_.size(); ++at)
        if (const std::optional<RecordFile> record = whole(records_[at].path))
            for (const Mark& mark : record->marks)
                if (mark.kind == Mark::Kind::taking_back && !takers.contains(mark.detail))
                    takers.insert(mark.detail, at);
    return takers;
}

// A power cut between writing the score file and the saved mark: the save
// began ("saving", with the digest of the bytes it wrote) and the score
// file, or a later lesson's start, holds exactly those bytes. Not where
// awards came after the save began: those the file does not hold.
bool Search::saved_after_all(qsizetype at, const RecordFile& record) const
{
    if (record.marks.isEmpty() || record.marks.back().kind != Mark::Kind::saving)
        return false;
    const Mark& saving = record.marks.back();
    if (saving.detail.isEmpty() ||
        (!record.awards.isEmpty() && record.awards.back().moment.utc_msecs > saving.moment.utc_msecs))
        return false;
    if (saving.detail == context_.score_digest)
        return true;
    for (qsizetype later = at + 1; later < records_.size(); ++later)
        if (records_[later].end.header.started_from == saving.detail)
            return true;
    return false;
}

// Marks a lesson found ended after all, so that the next start reads its
// end only. Where that cannot be written (a read-only folder) it is found
// out again at the next start, and still not offered.
void Search::repair(qsizetype at, Mark::Kind kind, const QString& detail)
{
    try {
        append_mark(records_[at].path, Mark{kind, context_.now, detail});
    } catch (const scores::ScoreError&) {
    }
}

// The lessons a lost lesson had taken back, and those they had taken in
// turn: their awards were in its table and come back with it.
QList<RecordFile> Search::taken_by(const RecordFile& taker, QSet<QString>& seen)
{
    QList<RecordFile> taken;
    for (const Mark& mark : taker.marks) {
        const qsizetype at = index_.value(mark.detail, -1);
        if (mark.kind != Mark::Kind::taking_back || at < 0 || seen.contains(mark.detail))
            continue;
        seen.insert(mark.detail);
        const RecordFile* record = body(at);
        if (record && still_taken_by(*record, taker.header.id)) {
            taken.append(*record);
            taken.append(taken_by(*record, seen));
        }
    }
    return taken;
}

QList<LostLesson> Search::lost()
{
    QList<qsizetype> candidates;
    for (qsizetype at = 0; at < records_.size(); ++at)
        if (unended_and_gone(records_[at]))
            candidates.append(at);
    if (candidates.isEmpty())
        return {};
    const QHash<QString, qsizetype> taker_of = takers(candidates.front() + 1);
    QList<LostLesson> lost;
    for (qsizetype at : candidates) {
        const RecordFile* record = body(at);
        if (!record)
            continue;
        const qsizetype taker = taker_of.value(records_[at].end.header.id, -1);
        if (taker > at) {
            // Stopped between taking it back and marking it so.
            repair(at, Mark::Kind::taken_back, records_[taker].end.header.id);
        } else if (saved_after_all(at, *record)) {
            repair(at, Mark::Kind::saved, record->marks.back().detail);
        } else {
            const bool saving = !record->marks.isEmpty() && record->marks.back().kind == Mark::Kind::saving;
            QSet<QString> seen{records_[at].end.header.id};
            lost.append(LostLesson{*record, taken_by(*record, seen), saving});
        }
    }
    return lost;
}

} // namespace

QList<LostLesson> find_lost_lessons(const QString& folder, const FinderContext& context)
{
    return Search(folder, context).lost();
}

} // namespace history
