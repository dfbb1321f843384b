#include "lost_lessons.h"

#include "ended_lessons.h"
#include "error.h"
#include "held_record.h"
#include "lesson_record.h"
#include "lesson_runs.h"
#include "record_folder.h"
#include "record_reader.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace history {

namespace {

// A lesson is a few kilobytes; a larger one is offered as far as read.
constexpr std::uint64_t whole_read_bytes = std::uint64_t{8} << 20;
// A lesson takes others back only as it starts, before its first award:
// its marks of taking back stand right after its start totals, which this
// holds for many names.
constexpr std::uint64_t head_read_bytes = std::uint64_t{256} << 10;
// Records not on the list of ended lessons whose ends a start-up reads at
// most: more than a year of lessons whose ends went unnoted.
constexpr qsizetype most_examined = 2000;

bool ended(const QList<Mark>& marks)
{
    return std::any_of(marks.cbegin(), marks.cend(), [](const Mark& mark) { return ends_lesson(mark.kind); });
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
    QString id;                                    // its file's name, which is its lesson's id
    std::optional<std::optional<RecordEnd>> end;   // read once, when needed
    std::optional<std::optional<RecordFile>> body; // read once, when needed
};

class Search {
public:
    Search(const QString& folder, const FinderContext& context);
    QList<LostLesson> lost();

private:
    const RecordEnd* end(qsizetype at);
    const RecordFile* body(qsizetype at);
    bool unended_and_gone(qsizetype at);
    QHash<QString, qsizetype> takers(qsizetype from);
    bool saved_after_all(qsizetype at, const RecordFile& record);
    bool file_holds_totals(const RecordFile& record) const;
    void repair(qsizetype at, Mark::Kind kind, const QString& detail);
    QList<RecordFile> taken_by(const RecordFile& taker, QSet<QString>& chain);

    const FinderContext& context_;
    QSet<QString> ended_;
    QList<Found> records_;
    QHash<QString, qsizetype> index_;
};

// A record as far as `bytes` of it; none where it cannot be read now.
std::optional<RecordFile> read_up_to(const QString& path, std::uint64_t bytes)
{
    try {
        return read_record_file(path, ReadLimits{.max_bytes = bytes});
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
    for (const QString& each : record_folders(folder))
        ended_.unite(ended_lessons(each));
    for (const QString& path : listed(folder)) {
        const QString id = record_id_of(path);
        index_.insert(id, records_.size());
        records_.append(Found{path, id, {}, {}});
    }
}

const RecordEnd* Search::end(qsizetype at)
{
    Found& found = records_[at];
    if (!found.end)
        found.end = end_of(found.path);
    return *found.end ? &**found.end : nullptr;
}

const RecordFile* Search::body(qsizetype at)
{
    Found& found = records_[at];
    if (!found.body)
        found.body = read_up_to(found.path, whole_read_bytes);
    return *found.body ? &**found.body : nullptr;
}

bool Search::unended_and_gone(qsizetype at)
{
    const RecordEnd* found = end(at);
    if (!found)
        return false;
    // A lesson that took another back held its awards, even before one of its own.
    const bool gave = found->has_awards ||
                      std::any_of(found->last_marks.cbegin(), found->last_marks.cend(),
                                  [](const Mark& m) { return m.kind == Mark::Kind::taking_back; });
    if (gave && ended(found->last_marks)) {
        // Ended, yet not on the list (a lesson of before the list, or one
        // whose note failed): noted now, so that the next start skips it.
        note_ended(record_folder_of(records_[at].path), records_[at].id);
        return false;
    }
    return gave && !lesson_may_run(records_[at].path, *found, context_);
}

// The lessons that took others back, by the lesson each took: read only
// where an unended lesson was found, from the lessons after it, one at a
// time (only their marks are kept).
QHash<QString, qsizetype> Search::takers(qsizetype from)
{
    QHash<QString, qsizetype> takers;
    for (qsizetype at = from; at < records_.size(); ++at)
        if (const std::optional<RecordFile> record = read_up_to(records_[at].path, head_read_bytes))
            for (const Mark& mark : record->marks)
                if (mark.kind == Mark::Kind::taking_back && !takers.contains(mark.detail))
                    takers.insert(mark.detail, at);
    return takers;
}

// A power cut between writing the score file and the saved mark: the save
// began ("saving", with the digest of the bytes it wrote) and the score
// file, or a later lesson's start, holds exactly those bytes. Not where
// awards came after the save began: those the file does not hold.
bool Search::saved_after_all(qsizetype at, const RecordFile& record)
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
        if (const RecordEnd* found = end(later); found && found->header.started_from == saving.detail)
            return true;
    return false;
}

// Whether the score file holds every name the lesson gave points to at the
// total its last award there left, as the lesson's own save would have
// written it. A lesson the file does not hold leaves the file at the
// totals it started from, which differ wherever its points did not add
// up to nothing.
bool Search::file_holds_totals(const RecordFile& record) const
{
    if (!context_.score_of || record.awards.isEmpty())
        return false;
    QHash<QString, QString> last;
    for (const Award& award : record.awards)
        last.insert(award.name, award.total);
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        if (context_.score_of(it.key()) != it.value())
            return false;
    return true;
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
QList<RecordFile> Search::taken_by(const RecordFile& taker, QSet<QString>& chain)
{
    QList<RecordFile> taken;
    for (const Mark& mark : taker.marks) {
        const qsizetype at = index_.value(mark.detail, -1);
        if (mark.kind != Mark::Kind::taking_back || at < 0 || chain.contains(mark.detail))
            continue;
        chain.insert(mark.detail);
        const RecordFile* record = body(at);
        if (record && comes_back_with(*record, chain)) {
            taken.append(*record);
            taken.append(taken_by(*record, chain));
        }
    }
    return taken;
}

QList<LostLesson> Search::lost()
{
    // The newest lessons not on the list of ended ones, a bounded number:
    // a folder crowded with files of a record's name costs a start-up no
    // more than that.
    QList<qsizetype> candidates;
    qsizetype examined = 0;
    for (qsizetype at = records_.size() - 1; at >= 0 && examined < most_examined; --at) {
        if (ended_.contains(records_[at].id))
            continue;
        ++examined;
        if (unended_and_gone(at))
            candidates.prepend(at);
    }
    if (candidates.isEmpty())
        return {};
    const QHash<QString, qsizetype> taker_of = takers(candidates.front() + 1);
    QList<LostLesson> lost;
    for (qsizetype at : candidates) {
        const RecordFile* record = body(at);
        if (!record)
            continue;
        const qsizetype taker = taker_of.value(records_[at].id, -1);
        if (taker > at) {
            // Stopped between taking it back and marking it so.
            repair(at, Mark::Kind::taken_back, records_[taker].id);
        } else if (saved_after_all(at, *record)) {
            repair(at, Mark::Kind::saved, record->marks.back().detail);
        } else {
            const bool saving = !record->marks.isEmpty() && record->marks.back().kind == Mark::Kind::saving;
            QSet<QString> seen{records_[at].id};
            LostLesson found{*record, taken_by(*record, seen), saving || file_holds_totals(*record)};
            // Nothing to give back (the lessons it took are saved or set
            // aside meanwhile, or cannot be read now): nothing to ask.
            const bool gives = !found.record.awards.isEmpty() ||
                               std::any_of(found.taken.cbegin(), found.taken.cend(),
                                           [](const RecordFile& taken) { return !taken.awards.isEmpty(); });
            if (gives)
                lost.append(std::move(found));
        }
    }
    return lost;
}

} // namespace

bool comes_back_with(const RecordFile& record, const QSet<QString>& lessons)
{
    // A lesson taken back, lost, and taken back again carries a mark of
    // each taker: the last one counts.
    for (auto mark = record.marks.crbegin(); mark != record.marks.crend(); ++mark)
        if (ends_lesson(mark->kind))
            return mark->kind == Mark::Kind::taken_back && lessons.contains(mark->detail);
    return true;
}

QList<LostLesson> find_lost_lessons(const QString& folder, const FinderContext& context)
{
    return Search(folder, context).lost();
}

} // namespace history
