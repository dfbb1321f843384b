#include "lesson_keeping.h"

#include "console.h"
#include "lesson_record.h"
#include "listing.h"
#include "lost_lessons.h"
#include "name_text.h"
#include "notice.h"
#include "program.h"
#include "record_folder.h"
#include "system_words.h"
#include "working_folder.h"

#include <QByteArray>
#include <QPushButton>

#include <unistd.h>

#include <memory>

namespace classroom {

namespace {

std::unique_ptr<history::LessonRecord> record;
// Set once the teacher has been told that the record cannot be written,
// until it can be again.
bool failure_told = false;

QList<history::StartTotal> start_totals()
{
    QList<history::StartTotal> totals;
    totals.reserve(qsizetype(chengji.size()));
    for (const auto& [name, score] : chengji)
        totals.append({to_qstring(name), QString::fromStdString(scores::decimal_form(score))});
    return totals;
}

history::LessonHeader lesson_header(const QString& class_id)
{
    history::LessonHeader header;
    header.started = history::Moment::now();
    header.id = history::new_record_id(header.started);
    header.computer = history::computer_name();
    header.boot = history::boot_id();
    header.process = ::getpid();
    header.process_start = history::process_start_ticks(header.process);
    header.version = QStringLiteral(CHENGZHANG_VERSION);
    header.class_id = class_id;
    if (seen_file.present)
        header.started_from = digest_text(seen_file.digest);
    header.totals = start_totals();
    return header;
}

// A line the record refuses (a name longer than any line it writes) is no
// fault of the disk, and no later write takes it.
bool refused_line(const scores::ScoreError& e)
{
    return e.error_number() == 0;
}

QString told_words(const scores::ScoreError& e)
{
    if (refused_line(e))
        return QStringLiteral("分数已经记下了，但这个名字太长，成长记录里记不下这一次加分。");
    return QStringLiteral("分数已经记下了，但成长记录现在写不进去（%1）。分数不会丢：能写的时候，程序会自动补上。")
        .arg(scores::system_words(e.error_number()));
}

// Runs one write of the record; a failure is reported on standard error
// each time and told to the teacher once, beside "记录".
template <typename Write>
bool write_record(const char* what, Write write)
{
    if (!record)
        return false;
    try {
        write(*record);
        failure_told = false;
        return true;
    } catch (const scores::ScoreError& e) {
        report(std::string("history: ") + what + " not written: " + e.what());
        if (!failure_told)
            show_notice(anniu2, told_words(e));
        failure_told = !refused_line(e);
        return false;
    }
}

} // namespace

void begin_lesson_record(const QString& class_id)
{
    // The records' folder is named from the scores folder, where the
    // process works; a stick put back is entered again before a retry.
    record = std::make_unique<history::LessonRecord>(history::record_folder_name, lesson_header(class_id),
                                                     [] { return_to_working_folder(); });
}

bool keep_award(const QString& name, const mpz_class& points, const QString& total)
{
    if (!record)
        return false;
    history::Award award;
    award.moment = history::Moment::now();
    award.name = name;
    award.points = QString::fromStdString(scores::decimal_form(points));
    award.total = total;
    return write_record("award", [&award](history::LessonRecord& r) { r.add(std::move(award)); });
}
bool keep_mark(history::Mark::Kind kind, const QString& detail)
{
    const history::Mark mark{kind, history::Moment::now(), detail};
    return write_record("mark", [&mark](history::LessonRecord& r) { r.mark(mark); });
}

void keep_marks_now(const QList<history::Mark>& marks)
{
    if (!record)
        throw scores::ScoreError("this lesson keeps no record");
    record->mark_now(marks);
    failure_told = false;
}

QString digest_text(const std::string& digest)
{
    return QString::fromLatin1(QByteArray::fromStdString(digest).toHex());
}

QString running_lesson_id()
{
    return record ? record->id() : QString();
}

} // namespace classroom
