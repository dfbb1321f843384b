#include "lost_lesson_offer.h"

#include "console.h"
#include "lesson_history.h"
#include "lesson_keeping.h"
#include "lesson_record.h"
#include "lesson_save.h"
#include "lost_lesson_box.h"
#include "listing.h"
#include "lost_lessons.h"
#include "name_text.h"
#include "notice.h"
#include "program.h"
#include "system_words.h"

#include <QDialog>
#include <QPushButton>

namespace classroom {

namespace {

history::FinderContext finder_context()
{
    history::FinderContext context;
    context.computer = history::computer_name();
    context.boot = history::boot_id();
    if (seen_file.present)
        context.score_digest = digest_text(seen_file.digest);
    context.score_of = [](const QString& name) -> std::optional<QString> {
        const mpz_class* score = chengji.find(to_name(name));
        if (!score)
            return std::nullopt;
        return QString::fromStdString(scores::decimal_form(*score));
    };
    context.now = history::Moment::now();
    return context;
}

// The lessons whose awards come back with `lesson`: those it had taken
// back itself before it was lost, then its own.
QList<const history::RecordFile*> records_of(const history::LostLesson& lesson)
{
    QList<const history::RecordFile*> records;
    for (const history::RecordFile& taken : lesson.taken)
        records.append(&taken);
    records.append(&lesson.record);
    return records;
}

// Marks another lesson's record; a mark that cannot be written is found
// out by the next start (the taking lesson's own record says it).
void mark_record(const history::RecordFile& record, history::Mark::Kind kind)
{
    try {
        history::append_mark(record.path, history::Mark{kind, history::Moment::now(), running_lesson_id()});
    } catch (const scores::ScoreError& e) {
        report(std::string("history: mark not written: ") + e.what());
    }
}

void give_back(const history::RecordFile& record)
{
    for (const history::Award& award : record.awards)
        scores::give_points(lesson, to_name(award.name), mpz_class(award.points.toStdString()));
}

// Each lesson goes into the table only once this lesson's record says it
// takes it: otherwise a crash before "关闭" would leave it unmarked and
// offered again, and its points would count twice.
void take_back(const QList<history::LostLesson>& lost)
{
    for (const history::LostLesson& lesson : lost) {
        const QList<const history::RecordFile*> records = records_of(lesson);
        for (const history::RecordFile* record : records) {
            if (!keep_mark(history::Mark::Kind::taking_back, record->header.id)) {
                show_notice(anniu2, QStringLiteral("上次的分数这次没有加回去：成长记录现在写不进去。下次打开程序时会再问。"));
                return;
            }
        }
        for (const history::RecordFile* record : records)
            give_back(*record);
        for (const history::RecordFile* record : records)
            mark_record(*record, history::Mark::Kind::taken_back);
    }
}

void set_aside(const QList<history::LostLesson>& lost)
{
    for (const history::LostLesson& lesson : lost)
        for (const history::RecordFile* record : records_of(lesson))
            mark_record(*record, history::Mark::Kind::set_aside);
}

bool looked_for = false;

} // namespace

bool lost_lessons_looked_for()
{
    return looked_for;
}

QDialog* offer_lost_lessons()
{
    looked_for = true;
    QList<history::LostLesson> lost;
    try {
        lost = history::find_lost_lessons(records_folder(), finder_context());
    } catch (const std::exception& e) {
        report(std::string("history: lost lessons not looked for: ") + e.what());
        return nullptr;
    }
    if (lost.isEmpty())
        return nullptr;
    QDialog* box = make_lost_lesson_box(lost, window);
    QObject::connect(box, &QDialog::finished, window, [lost](int result) {
        if (result == QDialog::Accepted)
            take_back(lost);
        else if (result == set_aside_chosen)
            set_aside(lost);
    });
    box->open();
    return box;
}

} // namespace classroom
