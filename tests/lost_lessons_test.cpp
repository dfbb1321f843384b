// Lessons left unsaved by a closed window, a crash or a power cut: found
// where their program is gone, left alone where it runs, marked instead of
// offered where the save or a taking back reached further than its mark.
#include "ended_lessons.h"
#include "lesson_record.h"
#include "lost_lessons.h"
#include "process_stat.h"
#include "qstring_print.h"
#include "record_folder.h"
#include "record_line.h"
#include "record_reader.h"
#include "support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

using namespace history;
using testing_support::read_all;
using testing_support::TempDir;

namespace {

using Kind = Mark::Kind;

// Times are counted in milliseconds. A Moment pairs a UTC millisecond count with an offset in
// seconds.
constexpr std::int64_t minute = 60'000, hour = 60 * minute;
// 2026-12-17T08:00:00+08:00
constexpr Moment first_start{1'797'465'600'000, 8 * 3600};

// Moves only the UTC count and keeps first_start's offset, so every lesson, award and mark in
// these tests shares one offset.
Moment after(std::int64_t msecs)
{
    return Moment{first_start.utc_msecs + msecs, first_start.offset_seconds};
}

// Lesson n starts at hour 8+n, written as two digits, and its id ends in n after a run of zeros.
// Lesson 3 gives "2026-12-17 11.00.00 00000003".
QString lesson_id(int lesson)
{
    return QStringLiteral("2026-12-17 %1.00.00 0000000%2").arg(8 + lesson, 2, 10, QLatin1Char('0')).arg(lesson);
}

// Who recorded a lesson.
struct Writer {
    QString computer;
    QString boot;
    std::int64_t process = 0;
    std::int64_t process_start = 0;
};

Writer this_process()
{
    // These are the header fields the finder checks against the running system: computer name,
    // boot id, process number and the process's start in ticks.
    return {computer_name(), boot_id(), ::getpid(), process_start_ticks(::getpid())};
}

// A process of this boot that has ended: its number and start, read while
// it waited to be reaped.
Writer ended_process()
{
    // The child exits at once. WNOWAIT leaves it unreaped, so its start ticks can still be read
    // while it no longer runs. The waitpid afterwards reaps it, leaving a number whose process has
    // ended on this boot.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    siginfo_t info{};
    EXPECT_EQ(::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);
    Writer writer{computer_name(), boot_id(), child, process_start_ticks(child)};
    // process_start_ticks gives 0 where there is no process (see ThisComputer for 0 and -1), so a
    // nonzero value shows the read worked.
    EXPECT_NE(writer.process_start, 0);
    ::waitpid(child, nullptr, 0);
    return writer;
}

// Lays out one record for write_lesson. Awards come 1, 2, 3 minutes into the lesson, every mark at
// 30 minutes, and late awards at 40, 41, and so on. With up to 29 awards, the marks follow the
// awards and the late awards follow the marks. started_from is compared with the detail of another
// lesson's saving mark.
struct Plan {
    int lesson = 0;                 // its start, hours after the first
    Writer writer;
    int awards = 3;                 // a minute apart, from its start
    QList<Mark> marks;              // written after the awards
    QString started_from;
    int awards_after = 0;           // written after the marks
};

LessonHeader header_of(const Plan& plan)
{
    // Every lesson starts with 张三 at 5. The id and start come from plan.lesson, and the writer
    // fields come from plan.writer.
    LessonHeader header;
    header.id = lesson_id(plan.lesson);
    header.started = after(plan.lesson * hour);
    header.computer = plan.writer.computer;
    header.boot = plan.writer.boot;
    header.process = plan.writer.process;
    header.process_start = plan.writer.process_start;
    header.version = QStringLiteral("0.1.0");
    header.started_from = plan.started_from;
    header.totals = {{QStringLiteral("张三"), QStringLiteral("5")}};
    return header;
}

Award award_of(const Plan& plan, int i)
{
    // Award i comes i+1 minutes in and gives 张三 2, so its running total is 5+2(i+1): 7, 9, 11. The
    // offered cases expect a last total of 11, which holds for three ordinary awards and also for
    // two plus one late award, since that one is built as award 2.
    return Award{0, after(plan.lesson * hour + (i + 1) * minute), QStringLiteral("张三"), QStringLiteral("2"),
                 QString::number(5 + 2 * (i + 1))};
}

// Writes the lesson as its program would, and closes it as a crash would:
// the lock goes with the program.
QString write_lesson(const QString& folder, const Plan& plan)
{
    LessonRecord record(folder, header_of(plan));
    for (int i = 0; i < plan.awards; ++i)
        record.add(award_of(plan, i));
    // Each mark is taken by copy so its moment can be set; mark() leaves the moment empty.
    for (Mark mark : plan.marks) {
        mark.moment = after(plan.lesson * hour + 30 * minute);
        record.mark(mark);
    }
    for (int i = 0; i < plan.awards_after; ++i) {
        Award late = award_of(plan, plan.awards + i);
        late.moment = after(plan.lesson * hour + (40 + i) * minute);
        record.add(late);
    }
    return record.path();
}

Mark mark(Kind kind, const QString& detail)
{
    return Mark{kind, {}, detail};
}

// The finder sees this computer and boot, the given digest for the current score file, and a
// present moment since_first after first_start. The default digest "now" matches no save's digest
// in these tests.
FinderContext context_at(std::int64_t since_first, const QString& digest = QStringLiteral("now"))
{
    return FinderContext{computer_name(), boot_id(), digest, after(since_first), {}};
}

QString records_folder(const TempDir& dir)
{
    return QString::fromStdString(dir.path()) + QLatin1Char('/') + record_folder_name;
}

int lines_in(const QString& path)
{
    // Counts newline bytes, which is one per record line.
    const std::string bytes = read_all(path.toStdString());
    return int(std::count(bytes.begin(), bytes.end(), '\n'));
}

// offered says whether the finder returns the lesson, maybe_saved what it reports for the lesson,
// and gained the single mark the finder appends to its record, if any.
struct OneLesson {
    const char* what;
    Plan plan;
    FinderContext context;
    bool offered;
    bool maybe_saved;
    std::optional<Mark::Kind> gained;  // the one mark it gains
};

TEST(LostLessons, OneLessonFoundOrLeftAlone)
{
    const Writer gone = ended_process();
    const Writer here = this_process();
    // Same process number as this one but a different start, so the finder must treat the writer
    // as a later program and the lesson as lost.
    Writer reused = here;
    reused.process_start += 1;
    Writer other_boot = here;
    other_boot.boot = QStringLiteral("00000000-0000-0000-0000-000000000000");
    // On another computer the writer's process cannot be checked, so the lesson's age decides. An
    // hour after its start the lesson is left alone; 13 hours 31 minutes after, it is offered.
    const Writer elsewhere{QStringLiteral("另一台电脑"), QStringLiteral("b"), ::getpid(), 1};
    const QString d = QStringLiteral("digest-of-the-save");
    // A saving mark whose detail equals the context's digest shows the save reached the score
    // file, and the finder appends saved instead of offering. With another digest the lesson is
    // offered as maybe saved. With awards after that mark it is offered as maybe saved even though
    // the digests match.
    const OneLesson cases[] = {
        {"saved", {0, gone, 3, {mark(Kind::saving, d), mark(Kind::saved, d)}, {}}, context_at(hour), false, false, {}},
        {"combined with another window's save", {0, gone, 3, {mark(Kind::combined, d)}, {}}, context_at(hour), false,
         false, {}},
        {"set aside", {0, gone, 3, {mark(Kind::set_aside, lesson_id(5))}, {}}, context_at(hour), false, false, {}},
        {"taken back", {0, gone, 3, {mark(Kind::taken_back, lesson_id(5))}, {}}, context_at(hour), false, false, {}},
        {"no award", {0, gone, 0, {mark(Kind::saving, d)}, {}}, context_at(hour), false, false, {}},
        {"unsaved, its process gone", {0, gone, 3, {}, {}}, context_at(hour), true, false, {}},
        {"its process lives, without the lock", {0, here, 3, {}, {}}, context_at(hour), false, false, {}},
        {"its process number taken by a later program", {0, reused, 3, {}, {}}, context_at(hour), true, false, {}},
        {"its process number of an earlier boot", {0, other_boot, 3, {}, {}}, context_at(hour), true, false, {}},
        {"another computer, an hour ago", {0, elsewhere, 3, {}, {}}, context_at(hour), false, false, {}},
        {"another computer, 13 hours ago", {0, elsewhere, 3, {}, {}}, context_at(13 * hour + 31 * minute), true,
         false, {}},
        {"a save begun that reached the score file", {0, gone, 3, {mark(Kind::saving, d)}, {}},
         context_at(hour, d), false, false, Kind::saved},
        {"a save begun, the score file not its bytes", {0, gone, 3, {mark(Kind::saving, d)}, {}}, context_at(hour),
         true, true, {}},
        {"a save begun that reached the score file, awards after it", {0, gone, 2, {mark(Kind::saving, d)}, {}, 1},
         context_at(hour, d), true, true, {}},
    };
    for (const OneLesson& row : cases) {
        SCOPED_TRACE(row.what);
        const TempDir dir;
        const QString folder = records_folder(dir);
        const QString path = write_lesson(folder, row.plan);
        // The bytes before finding, so the checks below can show the finder only appends, or
        // leaves the record untouched.
        const std::string before = read_all(path.toStdString());
        const RecordFile written = read_record_file(path);

        const QList<LostLesson> lost = find_lost_lessons(folder, row.context);

        ASSERT_EQ(lost.size(), row.offered ? 1 : 0);
        if (row.offered) {
            EXPECT_EQ(lost[0].record.header.id, lesson_id(row.plan.lesson));
            EXPECT_EQ(lost[0].record.awards.size(), row.plan.awards + row.plan.awards_after);
            EXPECT_EQ(lost[0].record.awards.back().total, QStringLiteral("11"));
            EXPECT_TRUE(lost[0].taken.isEmpty());
            EXPECT_EQ(lost[0].maybe_saved, row.maybe_saved);
        }
        const RecordFile after_finding = read_record_file(path);
        if (row.gained) {
            // Exactly one line is appended, and everything written before is unchanged.
            EXPECT_EQ(lines_in(path), std::count(before.begin(), before.end(), '\n') + 1);
            EXPECT_EQ(read_all(path.toStdString()).substr(0, before.size()), before);
            ASSERT_EQ(after_finding.marks.size(), written.marks.size() + 1);
            EXPECT_EQ(after_finding.marks.back().kind, *row.gained);
            EXPECT_EQ(after_finding.marks.back().detail, d);
            // Marked, the next start reads its end only and finds it saved.
            EXPECT_TRUE(find_lost_lessons(folder, context_at(2 * hour)).isEmpty());
            // That second search appends no further mark.
            EXPECT_EQ(read_record_file(path).marks.size(), after_finding.marks.size());
        } else {
            // Cases that gain no mark keep their record byte for byte, whether offered or not.
            EXPECT_EQ(read_all(path.toStdString()), before);
        }
    }
}

// A lesson of another computer's, long over there, still open in a copy
// of the program: its lock alone keeps it from being offered.
TEST(LostLessons, ALessonWhoseProgramHoldsItsLock)
{
    const TempDir dir;
    const QString folder = records_folder(dir);
    // The writer is another computer, so two days later its age alone would have the finder offer
    // it.
    const Plan plan{0, {QStringLiteral("另一台电脑"), QStringLiteral("b"), 1, 1}, 2, {}, {}};
    // The child writes the record and keeps it open, holding its lock. A byte on started tells the
    // parent the record is ready. Closing the write end of stop ends the child's read, and the
    // child exits.
    int started[2], stop[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(started[0]);
        ::close(stop[1]);
        LessonRecord record(folder, header_of(plan));
        record.add(award_of(plan, 0));
        record.add(award_of(plan, 1));
        char byte = 1;
        if (::write(started[1], &byte, 1) != 1)
            ::_exit(1);
        ::read(stop[0], &byte, 1) < 0 ? ::_exit(1) : ::_exit(0);
    }
    ::close(started[1]);
    ::close(stop[0]);
    char byte = 0;
    ASSERT_EQ(::read(started[0], &byte, 1), 1);
    const FinderContext context = context_at(2 * 24 * hour);

    // The child still holds the lock, so nothing is offered, however old the lesson.
    EXPECT_TRUE(find_lost_lessons(folder, context).isEmpty());

    ::close(stop[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    ::close(started[0]);
    // Once the child has exited its lock is gone, and the same lesson is offered with the same
    // context.
    EXPECT_EQ(find_lost_lessons(folder, context).size(), 1);
}

// One offered lesson as the test compares it: its id, and the ids of the lessons it takes back, in
// the finder's order.
struct Found {
    QString id;
    QStringList taken;
    friend bool operator==(const Found&, const Found&) = default;
};

// Lets gtest print a Found in a failure message.
void PrintTo(const Found& found, std::ostream* out)
{
    *out << found.id.toStdString() << " taking [" << found.taken.join(QStringLiteral(", ")).toStdString() << "]";
}

struct ManyLessons {
    const char* what;
    QList<Plan> plans;
    QList<Found> found;
    // gained is keyed by the plan's index in plans.
    std::map<int, Mark> gained;     // by lesson: the one mark it gains
};

TEST(LostLessons, SavesAndTakingsBackThatReachedFurtherThanTheirMarks)
{
    const Writer gone = ended_process();
    const QString d = QStringLiteral("digest-of-the-save");
    const QString l0 = lesson_id(0), l1 = lesson_id(1), l2 = lesson_id(2);
    // Ends a lesson as saved. Its detail, x, matches neither d nor the finder's digest.
    const Mark saved = mark(Kind::saved, QStringLiteral("x"));
    // When a later lesson started from d, lesson 0's save reached the file, and lesson 0 gains
    // saved d rather than being offered. A taking_back mark of l0 without lesson 0's own
    // taken_back mark makes the finder append that mark. Lesson 0 is then offered only inside the
    // lost lesson that took it back, and that lesson lists the lessons it took back, one step
    // after another.
    const ManyLessons cases[] = {
        {"a later lesson began from the save's bytes",
         {{0, gone, 3, {mark(Kind::saving, d)}, {}}, {1, gone, 1, {saved}, d}},
         {},
         {{0, mark(Kind::saved, d)}}},
        {"a later lesson began from other bytes",
         {{0, gone, 3, {mark(Kind::saving, d)}, {}}, {1, gone, 1, {saved}, QStringLiteral("y")}},
         {{l0, {}}},
         {}},
        {"taken back by a saved lesson, stopped before its mark",
         {{0, gone, 3, {}, {}}, {1, gone, 2, {mark(Kind::taking_back, l0), saved}, {}}},
         {},
         {{0, mark(Kind::taken_back, l1)}}},
        {"taken back by a lesson lost in turn, stopped before its mark",
         {{0, gone, 3, {}, {}}, {1, gone, 2, {mark(Kind::taking_back, l0)}, {}}},
         {{l1, {l0}}},
         {{0, mark(Kind::taken_back, l1)}}},
        {"taken back and marked, by a lesson lost in turn",
         {{0, gone, 3, {mark(Kind::taken_back, l1)}, {}}, {1, gone, 2, {mark(Kind::taking_back, l0)}, {}}},
         {{l1, {l0}}},
         {}},
        {"taken back twice over",
         {{0, gone, 3, {mark(Kind::taken_back, l1)}, {}},
          {1, gone, 2, {mark(Kind::taking_back, l0), mark(Kind::taken_back, l2)}, {}},
          {2, gone, 1, {mark(Kind::taking_back, l1)}, {}}},
         {{l2, {l1, l0}}},
         {}},
        {"taken back by two windows, the one that marked it saved",
         {{0, gone, 3, {mark(Kind::taken_back, l1)}, {}}, {1, gone, 2, {mark(Kind::taking_back, l0), saved}, {}},
          {2, gone, 1, {mark(Kind::taking_back, l0)}, {}}},
         {{l2, {}}},
         {}},
        {"two lessons lost, oldest first",
         {{0, gone, 3, {}, {}}, {1, gone, 2, {saved}, {}}, {2, gone, 1, {}, {}}},
         {{l0, {}}, {l2, {}}},
         {}},
    };
    for (const ManyLessons& row : cases) {
        SCOPED_TRACE(row.what);
        const TempDir dir;
        const QString folder = records_folder(dir);
        QStringList paths;
        QList<RecordFile> written;
        for (const Plan& plan : row.plans) {
            paths.append(write_lesson(folder, plan));
            written.append(read_record_file(paths.back()));
        }

        QList<Found> found;
        // Ten hours later every writer has ended, and the digest "now" matches no save's digest.
        for (const LostLesson& lesson : find_lost_lessons(folder, context_at(10 * hour))) {
            found.append({lesson.record.header.id, {}});
            for (const RecordFile& taken : lesson.taken)
                found.back().taken.append(taken.header.id);
        }

        EXPECT_EQ(found, row.found);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QList<Mark> marks = read_record_file(paths[i]).marks;
            const auto gained = row.gained.find(int(i));
            // Lessons not in gained keep their mark count; each one in it has exactly one more.
            ASSERT_EQ(marks.size(), written[i].marks.size() + (gained == row.gained.end() ? 0 : 1)) << i;
            if (gained != row.gained.end()) {
                EXPECT_EQ(marks.back().kind, gained->second.kind) << i;
                EXPECT_EQ(marks.back().detail, gained->second.detail) << i;
            }
        }
    }
}

// A lesson far larger than any real one (a few kilobytes) is offered as
// far as the finder reads it, not read whole into memory.
TEST(LostLessons, AHugeLessonIsOfferedCutShort)
{
    const TempDir dir;
    const QString folder = records_folder(dir);
    // The record is written directly here, without LessonRecord, so the folder has to be made by
    // hand.
    ASSERT_EQ(::mkdir(folder.toStdString().c_str(), 0755), 0);
    const Plan plan{0, ended_process(), 0, {}, {}};
    const LessonHeader header = header_of(plan);
    // The record is built from the same line functions: header, start totals, then 200000 awards
    // numbered from 1.
    std::string bytes = header_line(header);
    for (const StartTotal& total : header.totals)
        bytes += start_total_line(total);
    const int awards = 200'000;
    for (int i = 0; i < awards; ++i) {
        Award award = award_of(plan, 0);
        award.number = std::uint64_t(i + 1);
        bytes += award_line(award);
    }
    // 9 << 20 is 9 MiB. The finder stops reading early, so the lesson comes back cut_short, with
    // some awards but fewer than were written.
    ASSERT_GT(bytes.size(), std::size_t{9} << 20);
    testing_support::write_all((folder + QLatin1Char('/') + header.id + record_suffix).toStdString(), bytes);

    const QList<LostLesson> lost = find_lost_lessons(folder, context_at(10 * hour));

    ASSERT_EQ(lost.size(), 1);
    EXPECT_TRUE(lost[0].record.cut_short);
    EXPECT_GT(lost[0].record.awards.size(), 0);
    EXPECT_LT(lost[0].record.awards.size(), awards);
}

// Each entry's kind, size, change time and, for a file, bytes.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    // Only regular files under 4096 bytes are read. Every other entry, including the FIFO and the
    // 100000-byte file, is compared by mode, size and modification time alone.
    std::map<std::string, std::string> entries;
    for (const std::string& name : testing_support::entries_of(folder)) {
        struct stat st {};
        const std::string path = folder + "/" + name;
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        std::string seen = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode) && st.st_size < 4096)
            seen += " " + read_all(path);
        entries[name] = seen;
    }
    return entries;
}

TEST(LostLessons, AFolderFullOfOtherFilesAndBrokenRecords)
{
    const TempDir dir;
    const QString folder = records_folder(dir);
    const std::string place = folder.toStdString();
    ASSERT_EQ(::mkdir(place.c_str(), 0755), 0);
    // 100000 files whose names are not shaped like records.
    for (int i = 0; i < 100'000; ++i)
        testing_support::write_all(place + "/note " + std::to_string(i) + ".txt", "x");
    const std::string record = ".txt";
    const std::string id = lesson_id(7).toStdString();
    // Names shaped like records, but holding an empty file, text that is not a record with bytes
    // outside UTF-8, one long run of letters, a folder and a FIFO. None of them is offered.
    testing_support::write_all(place + "/2026-12-17 07.00.00 00000001.txt", "");
    testing_support::write_all(place + "/2026-12-17 07.00.00 00000002.txt", "不是记录\n\x80\xff\n");
    testing_support::write_all(place + "/2026-12-17 07.00.00 00000003.txt", std::string(100'000, 'a'));
    ASSERT_EQ(::mkdir((place + "/2026-12-17 07.00.00 00000004.txt").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((place + "/2026-12-17 07.00.00 00000005.txt").c_str(), 0644), 0);
    // A lesson left unsaved, outside the folder, and a link to it inside.
    const TempDir outside;
    const QString elsewhere = records_folder(outside);
    const QString lost = write_lesson(elsewhere, Plan{7, ended_process(), 2, {}, {}});
    // The lost lesson lives in another folder and is reached through a link here. The next line
    // shows it is found in its own folder, yet through the link nothing is offered.
    ASSERT_EQ(::symlink(lost.toStdString().c_str(), (place + "/" + id + record).c_str()), 0);
    ASSERT_EQ(find_lost_lessons(elsewhere, context_at(10 * hour)).size(), 1);
    const auto before = snapshot(place);

    EXPECT_TRUE(find_lost_lessons(folder, context_at(10 * hour)).isEmpty());
    // The finder created, removed and changed no entry in the folder.
    EXPECT_TRUE(snapshot(place) == before);
}

// Permission bits do not stop root: the finder runs as the user nobody,
// in a folder it may read but not write, with one record it cannot read,
// and in one it cannot list.
TEST(LostLessons, AFolderThatCannotBeWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as nobody";
    const TempDir dir;
    // Lets nobody pass into the temporary folder and read what is allowed.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const QString folder = records_folder(dir);
    const Writer gone = ended_process();
    const QString d = QStringLiteral("digest-of-the-save");
    // Lesson 0 began a save with digest d, and nobody's context has digest d. A finder that could
    // write would append saved; here it must neither offer the lesson nor change its bytes.
    const QString saved = write_lesson(folder, {0, gone, 3, {mark(Kind::saving, d)}, {}});
    write_lesson(folder, {1, gone, 2, {}, {}});
    const QString unreadable = write_lesson(folder, {2, gone, 1, {}, {}});
    // Owned by root with mode 0600, so nobody cannot read this record, and it is not offered.
    ASSERT_EQ(::chmod(unreadable.toStdString().c_str(), 0600), 0);
    const std::string before = read_all(saved.toStdString());
    const TempDir closed;
    // With 0711 nobody may pass through closed but not list it; 0700 on the records folder inside
    // stops nobody from listing that folder at all.
    ASSERT_EQ(::chmod(closed.path().c_str(), 0711), 0);
    const QString unlisted = records_folder(closed);
    write_lesson(unlisted, {3, gone, 1, {}, {}});
    ASSERT_EQ(::chmod(unlisted.toStdString().c_str(), 0700), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        // The group is set first, because once the user is nobody the process may no longer change
        // its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const QList<LostLesson> lost = find_lost_lessons(folder, context_at(10 * hour, d));
        if (!find_lost_lessons(unlisted, context_at(10 * hour, d)).isEmpty())
            ::_exit(3);
        ::_exit(lost.size() == 1 && lost[0].record.header.id == lesson_id(1) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: other lessons offered, 2: could not become nobody, 3: a folder nobody may list offered lessons";
    EXPECT_EQ(read_all(saved.toStdString()), before);
}

// The list of ended lessons spares start-up the records on it: a lesson
// saved is put on it by its own mark, one found ended without being on it
// is put there by the finder, and what is on it is not opened again.
TEST(LostLessons, TheListOfEndedLessonsIsKeptAndTrusted)
{
    const TempDir dir;
    const QString folder = records_folder(dir);
    const Writer gone = ended_process();
    write_lesson(folder, {0, gone, 2, {mark(Kind::saved, QStringLiteral("d0"))}, {}});
    // ended_lessons reads the list file kept in the records folder.
    EXPECT_EQ(ended_lessons(folder), QSet<QString>{lesson_id(0)}) << "noted by its saved mark";

    // With the list removed, the finder opens the record, sees its saved mark and writes the list
    // again.
    QFile::remove(folder + QLatin1Char('/') + ended_list_name);
    EXPECT_TRUE(find_lost_lessons(folder, context_at(2 * hour)).isEmpty());
    EXPECT_EQ(ended_lessons(folder), QSet<QString>{lesson_id(0)}) << "noted by the finder";

    write_lesson(folder, {1, gone, 2, {}, {}});
    ASSERT_EQ(find_lost_lessons(folder, context_at(2 * hour)).size(), 1);
    // Lesson 1 is still unsaved in its record. Once its id is on the list, the finder skips the
    // record and offers nothing.
    note_ended(folder, lesson_id(1));
    EXPECT_TRUE(find_lost_lessons(folder, context_at(2 * hour)).isEmpty()) << "the list read, not the record";
}

TEST(ThisComputer, ItsNameBootAndProcessStart)
{
    EXPECT_FALSE(computer_name().isEmpty());
    // 36 characters, the length of a UUID written with hyphens, and no surrounding whitespace such
    // as a trailing newline.
    EXPECT_EQ(boot_id().size(), 36) << boot_id().toStdString();
    EXPECT_EQ(boot_id(), boot_id().trimmed());
    const std::int64_t start = process_start_ticks(::getpid());
    EXPECT_GT(start, 0);
    EXPECT_GE(process_start_ticks(::getppid()), 0);
    // The parent started no later than this process.
    EXPECT_LE(process_start_ticks(::getppid()), start);
    // Neither 0 nor -1 names a single process, and both give 0.
    EXPECT_EQ(process_start_ticks(0), 0);
    EXPECT_EQ(process_start_ticks(-1), 0);
}

// A process that ended and waits to be reaped runs no more; one that
// waits on a pipe runs.
TEST(ThisComputer, AProcessLivesUntilItEnds)
{
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(stop[1]);
        char byte = 0;
        ::_exit(int(::read(stop[0], &byte, 1)));
    }
    ::close(stop[0]);
    const std::int64_t start = process_start_ticks(child);
    EXPECT_GT(start, 0);
    // process_lives needs both the number and the start to match, so the same number with a later
    // start counts as not living.
    EXPECT_TRUE(process_lives(child, start));
    EXPECT_FALSE(process_lives(child, start + 1));
    ::close(stop[1]);
    siginfo_t info{};
    // The child has ended but is not reaped yet. Its start can still be read, yet process_lives
    // reports it dead.
    ASSERT_EQ(::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(process_start_ticks(child), start);
    EXPECT_FALSE(process_lives(child, start));
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    // After reaping, no process has this start, so it still counts as not living.
    EXPECT_FALSE(process_lives(child, start));
}

} // namespace
