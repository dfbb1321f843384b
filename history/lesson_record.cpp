#include "lesson_record.h"

#include "path_text.h"
#include "file_calls.h"

#include "ended_lessons.h"
#include "error.h"
#include "file_io.h"
#include "record_folder.h"
#include "record_io.h"
#include "record_line.h"
#include "record_reader.h"

#include <QFile>

#include <cerrno>
#include <limits>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace history {

namespace {

// A line not yet on disk, and what it holds, to know it again in the file.
struct Pending {
    std::string line;
    std::uint64_t number = 0;   // an award's; 0 for a mark
    std::optional<Mark> mark;
};

std::string local(const QString& path)
{
    return platform::path_bytes(path).toStdString();
}

// The records' folder, made where it is missing; its parent is synced so
// that the new folder survives a power cut with the file in it.
void make_folder(const std::string& folder)
{
    if (platform::mkdir(folder, 0777) == 0)
        return scores::sync_folder_of(folder);
    if (errno != EEXIST)
        throw scores::ScoreError(scores::Step::create, errno, "cannot make the records' folder " + folder);
}

std::string trimmed(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return local(folder);
}

} // namespace

struct LessonRecord::State {
    QString folder;
    LessonHeader header;
    std::function<void()> place_check;
    scores::FileDescriptor fd;
    bool created = false;         // the file was made once
    bool start_written = false;   // the header and start totals are in it
    bool folder_synced = false;   // its entry in the folder is on disk
    bool end_line = false;        // the file ends in a torn line, to be ended first
    bool failed = false;          // the last write did not reach the disk
    std::uint64_t numbered = 0;
    std::vector<Pending> pending;

    std::string file() const { return local(folder + QLatin1Char('/') + header.id + record_suffix); }
    void make_records_folder();
    void create();
    void reopen();
    void forget_written(const RecordFile& written);
    std::string unwritten_bytes() const;
    void write();
    void add(Pending line);
    void add_now(std::vector<Pending> lines);
};

// The records' folder by its Chinese name, or where the medium refuses
// that name (EPERM from a FUSE driver of FAT, EINVAL or EILSEQ from a
// mount without Unicode names), the plain one beside it.
void LessonRecord::State::make_records_folder()
{
    try {
        make_folder(trimmed(folder));
    } catch (const scores::ScoreError& e) {
        const int refused[] = {EPERM, EINVAL, EILSEQ};
        const QString plain = plain_record_folder(folder);
        if (record_folders(folder).size() < 2 || std::find(std::begin(refused), std::end(refused), e.error_number()) == std::end(refused))
            throw;
        make_folder(trimmed(plain));
        folder = plain;
    }
}

void LessonRecord::State::create()
{
    make_records_folder();
    const std::string path = file();
    fd.reset(platform::open(path, O_CREAT | O_EXCL | O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (fd.get() < 0)
        throw scores::ScoreError(scores::Step::create, errno, "cannot create the record " + path);
    created = true;
    start_written = false;
    folder_synced = false;
    end_line = false;
    lock_record(fd.get(), path);
}

// After a fault: the file as the system has it now. What of the pending
// lines reached it is not written again; a start torn by the fault (no
// award can follow it) is replaced by a new file of the same name.
void LessonRecord::State::reopen()
{
    const std::string path = file();
    fd.reset(platform::open(path, O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0 && errno == ENOENT)
        return create();
    if (fd.get() < 0)
        throw scores::ScoreError(scores::Step::open, errno, "cannot open the record " + path + " again");
    lock_record(fd.get(), path);
    ReadLimits whole;
    whole.max_bytes = std::numeric_limits<std::uint64_t>::max();
    whole.max_totals = std::numeric_limits<std::uint64_t>::max();
    const RecordFile written = read_record_file(platform::path_text(path.c_str()), whole);
    platform::Stat st {};
    if (platform::fstat(fd.get(), st) != 0)
        throw scores::ScoreError(scores::Step::examine, errno, "cannot examine the record " + path);
    const bool empty = st.st_size == 0;
    const bool start_whole = written.has_header && written.header.id == header.id
        && written.header.totals.size() == header.totals.size();
    if (!start_written && !empty && !start_whole) {
        fd.reset(-1);
        if (platform::unlink(path) != 0)
            throw scores::ScoreError(scores::Step::create, errno, "cannot remove the torn record " + path);
        return create();
    }
    start_written = start_written || start_whole;
    end_line = !ends_its_line(fd.get(), path);
    forget_written(written);
}

void LessonRecord::State::forget_written(const RecordFile& written)
{
    std::erase_if(pending, [&](const Pending& line) {
        if (line.mark)
            return written.marks.contains(*line.mark);
        return std::any_of(written.awards.cbegin(), written.awards.cend(),
                           [&](const Award& award) { return award.number == line.number; });
    });
}

std::string LessonRecord::State::unwritten_bytes() const
{
    std::string bytes = end_line ? "\n" : "";
    if (!start_written) {
        bytes += header_line(header);
        for (const StartTotal& total : header.totals)
            bytes += start_total_line(total);
    }
    for (const Pending& line : pending)
        bytes += line.line;
    return bytes;
}

void LessonRecord::State::write()
{
    try {
        if (failed && place_check)
            place_check();
        if (fd.get() < 0 && !created)
            create();
        else if (fd.get() < 0)
            reopen();
        const std::string path = file();
        scores::write_all(fd.get(), unwritten_bytes(), scores::Step::write);
        sync_record(fd.get(), path);
        if (!folder_synced)
            scores::sync_folder_of(path);
        folder_synced = true;
        start_written = true;
        end_line = false;
        pending.clear();
        failed = false;
    } catch (...) {
        fd.reset(-1);
        failed = true;
        throw;
    }
}

void LessonRecord::State::add(Pending line)
{
    pending.push_back(std::move(line));
    write();
}

void LessonRecord::State::add_now(std::vector<Pending> lines)
{
    const std::size_t before = pending.size();
    std::move(lines.begin(), lines.end(), std::back_inserter(pending));
    try {
        write();
    } catch (...) {
        pending.resize(before);
        throw;
    }
}
LessonRecord::LessonRecord(QString folder, LessonHeader header, std::function<void()> place_check)
    : state_(std::make_unique<State>())
{
    // A start total longer than any line (a name of megabytes given points
    // once) is left out, not the whole record: that name's curve starts at
    // its first award.
    header.totals.removeIf([](const StartTotal& total) {
        try {
            start_total_line(total);
            return false;
        } catch (const scores::ScoreError&) {
            return true;
        }
    });
    state_->folder = std::move(folder);
    state_->header = std::move(header);
    state_->place_check = std::move(place_check);
}

LessonRecord::~LessonRecord() = default;

void LessonRecord::add(Award award)
{
    award.number = state_->numbered + 1;
    std::string line = award_line(award);
    ++state_->numbered;
    state_->add({std::move(line), award.number, std::nullopt});
}

void LessonRecord::mark(Mark mark)
{
    std::string line = mark_line(mark);
    const bool ending = ends_lesson(mark.kind);
    state_->add({std::move(line), 0, std::move(mark)});
    if (ending)
        note_ended(state_->folder, state_->header.id);
}

void LessonRecord::mark_now(const QList<Mark>& marks)
{
    std::vector<Pending> lines;
    for (const Mark& mark : marks)
        lines.push_back({mark_line(mark), 0, mark});
    state_->add_now(std::move(lines));
}
bool LessonRecord::unwritten() const
{
    return !state_->pending.empty();
}

const QString& LessonRecord::id() const
{
    return state_->header.id;
}

QString LessonRecord::path() const
{
    return platform::path_text(state_->file().c_str());
}

bool ends_lesson(Mark::Kind kind)
{
    switch (kind) {
    case Mark::Kind::saved:
    case Mark::Kind::combined:
    case Mark::Kind::taken_back:
    case Mark::Kind::set_aside:
        return true;
    case Mark::Kind::saving:
    case Mark::Kind::taking_back:
        return false;
    }
    return false;
}

} // namespace history
