#include "lost_lesson_offer.h"

#include "console.h"
#include "held_record.h"
#include "lesson_history.h"
#include "lesson_keeping.h"
#include "lesson_save.h"
#include "listing.h"
#include "lost_lesson_box.h"
#include "lost_lessons.h"
#include "name_text.h"
#include "notice.h"
#include "program.h"

#include <QDialog>
#include <QPushButton>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace classroom {

namespace {

bool looked_for = false;
std::vector<std::function<void()>> waiting;

void tell_looked_for()
{
    looked_for = true;
    for (const std::function<void()>& then : std::exchange(waiting, {}))
        then();
}

history::FinderContext finder_context()
{
    history::FinderContext context;
    context.computer = history::computer_name();
    context.boot = history::boot_id();
    if (seen_file.present)
        context.score_digest = digest_text(seen_file.digest);
    context.now = history::Moment::now();
    context.score_of = [](const QString& name) -> std::optional<QString> {
        const mpz_class* score = chengji.find(to_name(name));
        if (!score)
            return std::nullopt;
        return QString::fromStdString(scores::decimal_form(*score));
    };
    return context;
}

// The records whose awards come back with `lesson`: those it had taken
// back itself before it was lost, then its own.
QList<const history::RecordFile*> records_of(const history::LostLesson& lesson)
{
    QList<const history::RecordFile*> records;
    for (const history::RecordFile& taken : lesson.taken)
        records.append(&taken);
    records.append(&lesson.record);
    return records;
}

using HeldLesson = std::vector<std::unique_ptr<history::HeldRecord>>;

// A lost lesson's records held while the teacher's answer is carried out:
// each locked and read again as it is now. None where one cannot be held
// or was decided on meanwhile (another window that offered the same
// lesson and took it back or set it aside first).
std::optional<HeldLesson> hold(const history::LostLesson& lesson)
{
    QSet<QString> lessons;
    for (const history::RecordFile* record : records_of(lesson))
        lessons.insert(record->header.id);
    HeldLesson held;
    try {
        for (const history::RecordFile* record : records_of(lesson)) {
            held.push_back(std::make_unique<history::HeldRecord>(record->path));
            if (!history::comes_back_with(held.back()->record(), lessons))
                return std::nullopt;
        }
    } catch (const scores::ScoreError& e) {
        report(std::string("history: lost lesson not held: ") + e.what());
        return std::nullopt;
    }
    return held;
}

// Marks a lost lesson's record; a mark that cannot be written is found out
// by the next start (this lesson's own record says it).
void mark_held(history::HeldRecord& held, history::Mark::Kind kind)
{
    try {
        held.append(history::Mark{kind, history::Moment::now(), running_lesson_id()});
    } catch (const scores::ScoreError& e) {
        report(std::string("history: mark not written: ") + e.what());
    }
}

// Each lesson goes into the table only once this lesson's record says it
// takes it, in one write: otherwise a crash before "关闭" would leave it
// unmarked and offered again, and its points would count twice. Returns
// the teacher's words where it could not be taken back now.
QString take_back(HeldLesson& held)
{
    QList<history::Mark> taking;
    for (const auto& record : held)
        taking.append({history::Mark::Kind::taking_back, history::Moment::now(), record->record().header.id});
    try {
        keep_marks_now(taking);
    } catch (const scores::ScoreError& e) {
        report(std::string("history: lost lesson not taken back: ") + e.what());
        return QStringLiteral("上次的分数这次没有加回去：成长记录现在写不进去。下次打开程序时会再问。");
    }
    for (const auto& record : held)
        for (const history::Award& award : record->record().awards)
            scores::give_points(classroom::lesson, to_name(award.name), mpz_class(award.points.toStdString()));
    for (const auto& record : held)
        mark_held(*record, history::Mark::Kind::taken_back);
    return {};
}

QString set_aside(HeldLesson& held)
{
    for (const auto& record : held)
        mark_held(*record, history::Mark::Kind::set_aside);
    return {};
}

// Carries out the teacher's answer on each lost lesson that can be held
// now; the words for one that could not be, or that the answer names.
QString answer_each(const QList<history::LostLesson>& lost, QString (*answer)(HeldLesson&))
{
    QString told;
    for (const history::LostLesson& one : lost) {
        std::optional<HeldLesson> held = hold(one);
        const QString words = held ? answer(*held)
                                   : QStringLiteral("上次的分数这次没有处理：另一个窗口已经处理了它们，或者现在打不开它们的记录。");
        if (!words.isEmpty())
            told = words;
    }
    return told;
}

} // namespace

void after_lost_lessons_looked_for(std::function<void()> then)
{
    if (looked_for)
        return then();
    waiting.push_back(std::move(then));
}

QDialog* offer_lost_lessons()
{
    QList<history::LostLesson> lost;
    try {
        lost = history::find_lost_lessons(records_folder(), finder_context());
    } catch (const std::exception& e) {
        report(std::string("history: lost lessons not looked for: ") + e.what());
    }
    QDialog* box = lost.isEmpty() ? nullptr : make_lost_lesson_box(lost, window);
    if (box) {
        QObject::connect(box, &QDialog::finished, window, [lost](int result) {
            QString told;
            if (result == QDialog::Accepted)
                told = answer_each(lost, take_back);
            else if (result == set_aside_chosen)
                told = answer_each(lost, set_aside);
            if (!told.isEmpty())
                show_notice(anniu2, told);
        });
        box->open();
    }
    tell_looked_for();
    return box;
}

} // namespace classroom
