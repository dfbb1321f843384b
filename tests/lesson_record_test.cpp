// The running lesson's record on disk: nothing before the first award,
// every award readable after its add, and what a fault kept back written
// once and in order by the next add that can write.
#include "error.h"
#include "held_record.h"
#include "lesson_record.h"
#include "qstring_print.h"
#include "record_folder.h"
#include "record_reader.h"
#include "record_samples.h"
#include "support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace history;
using testing_support::Failure;
using testing_support::failure_as;
using testing_support::failure_in_child;
using testing_support::failure_of;
using testing_support::read_all;
using testing_support::sample_award;
using testing_support::sample_header;
using testing_support::sample_mark;
using testing_support::TempDir;

namespace {

// Turns a UTF-8 std::string, such as a TempDir path, into the QString the record code takes.
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The award is built with number 0, and the first test expects the file to number awards 1, 2, 3
// in add order, so the number the file holds is not this one; the last two fields are the points
// and twice the points, so 3 gives "3" and "6".
Award award_for(const QString& name, int points)
{
    return sample_award(0, name, QString::number(points), QString::number(points * 2));
}

// Reads the whole record file again and collects each award's number in file order, so a test can
// check both order and that nothing was written twice.
std::vector<std::uint64_t> numbers_in(const QString& path)
{
    std::vector<std::uint64_t> numbers;
    for (const Award& award : read_record_file(path).awards)
        numbers.push_back(award.number);
    return numbers;
}

// A tmpfs of `size` mounted at a new folder of `dir`, unmounted at the end.
class SmallDisk {
public:
    // The mkdir result is ignored, since a failed mount already says enough; the mount needs root,
    // and when it fails mounted() is false and each test using the disk skips.
    SmallDisk(const TempDir& dir, const char* size) : path_(dir.file("disk"))
    {
        ::mkdir(path_.c_str(), 0755);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, size) == 0;
    }
    // MNT_DETACH lets the unmount go ahead even if something on the disk is still open.
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& path() const { return path_; }
    // Writes a filler file until the disk is full.
    void fill() const
    {
        // Fills first in 4096-byte blocks until a write fails, then byte by byte to take the space
        // left over, so the next write of even one byte fails with ENOSPC.
        const int fd = ::open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        char one = 'f';
        while (::write(fd, &one, 1) > 0) {
        }
        ::close(fd);
    }
    // Removing the one filler file that fill() made frees the space again.
    void empty() const { ::unlink((path_ + "/filler").c_str()); }

private:
    std::string path_;
    bool mounted_ = false;
};

// The names cover empty text, a tab and a line break, markup, a lone UTF-16 surrogate, a very long
// name and plain Chinese, each of which must read back exactly as given.
TEST(LessonRecord, nothing_is_written_before_the_first_award_and_each_award_reads_back)
{
    TempDir dir;
    const QString folder = q(dir.file("历史记录"));
    LessonRecord record(folder, sample_header());
    // The folder is made only when the first award is written, not when the record is built.
    EXPECT_FALSE(QFile::exists(folder));
    const QString names[] = {QString(), QStringLiteral("a\tb\nc"), QStringLiteral("<i>&</i>"),
                             QString(QChar(0xD800)), QString(10000, QChar(u'名')), QStringLiteral("王小明")};
    for (const QString& name : names) {
        record.add(award_for(name, 3));
        EXPECT_FALSE(record.unwritten());
        // Each award is in the file when add returns.
        const RecordFile file = read_record_file(record.path());
        ASSERT_FALSE(file.awards.isEmpty());
        EXPECT_EQ(file.awards.constLast().name, name);
    }
    EXPECT_EQ(record.path(), folder + QStringLiteral("/") + record.id() + record_suffix);
    const RecordFile file = read_record_file(record.path());
    ASSERT_TRUE(file.has_header);
    EXPECT_EQ(file.header.totals, sample_header().totals);
    EXPECT_EQ(numbers_in(record.path()), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(file.damaged.isEmpty());
    // The record's own file is the only one listed in its folder.
    EXPECT_EQ(record_files(folder), QStringList{record.path()});
}

TEST(LessonRecord, a_relative_folder_is_taken_in_the_working_folder)
{
    TempDir dir;
    // The chdir happens in a child process so that the test process keeps its working folder; a
    // throw in the child comes back as the Failure.
    const Failure failure = failure_in_child([&] {
        if (::chdir(dir.path().c_str()) != 0)
            throw scores::ScoreError(scores::Step::open, errno, "chdir");
        LessonRecord record(record_folder_name, sample_header());
        record.add(award_for(QStringLiteral("张三"), 1));
    });
    ASSERT_FALSE(failure.failed) << failure;
    // The file's name comes from the header's id, so the relative folder must resolve under the
    // temp folder.
    const QString path = q(dir.file("历史记录/")) + sample_header().id + record_suffix;
    EXPECT_EQ(numbers_in(path), std::vector<std::uint64_t>{1});
}

TEST(LessonRecord, a_full_disk_keeps_the_award_and_the_next_add_writes_it_once_in_order)
{
    TempDir dir;
    SmallDisk disk(dir, "size=256k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    int checks = 0;
    // The callback counts how often the record runs its place check before writing.
    LessonRecord record(q(disk.path() + "/历史记录"), sample_header(), [&] { ++checks; });
    const QString long_name(5000, QChar(u'长'));
    record.add(award_for(long_name, 1));
    disk.fill();
    // A 5000-character name makes the line too long for what fill() leaves, so this add fails at
    // the write step with ENOSPC.
    const Failure full = failure_of([&] { record.add(award_for(long_name, 2)); });
    ASSERT_TRUE(full.failed);
    EXPECT_EQ(full.step, scores::Step::write) << full;
    EXPECT_EQ(full.errnum, ENOSPC) << full;
    EXPECT_TRUE(record.unwritten());
    // An add that ends in a fault runs no place check, but the next add does, once, before writing
    // what was kept back.
    EXPECT_EQ(checks, 0);
    disk.empty();
    record.add(award_for(long_name, 3));
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(record.unwritten());
    const RecordFile file = read_record_file(record.path());
    EXPECT_EQ(numbers_in(record.path()), (std::vector<std::uint64_t>{1, 2, 3}));
    // The write the full disk cut short left a torn line, skipped.
    for (const DamagedLine& line : file.damaged)
        EXPECT_EQ(line.why, DamagedLine::Why::check);
    // The cut-short write may leave at most one torn line, which the reader reports as failing its
    // check rather than as an award.
    EXPECT_LE(file.damaged.size(), 1);
}

TEST(LessonRecord, after_a_fault_a_torn_last_line_is_ended_and_a_missing_file_made_anew)
{
    TempDir dir;
    SmallDisk disk(dir, "size=256k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    struct Row {
        const char* label;
        std::function<void(const std::string& path)> meanwhile;
        std::vector<std::uint64_t> numbers;
        bool damaged;
    };
    // torn_line adds an unended award-like line behind the record's back; file_gone deletes the
    // file, so award 1 is lost and the header must be written again.
    const Row rows[] = {
        {"torn_line", [](const std::string& path) { testing_support::write_all(path, read_all(path) + "加分\t9\t20"); },
         {1, 2, 3}, true},
        {"file_gone", [](const std::string& path) { ::unlink(path.c_str()); }, {2, 3}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::string folder = disk.path() + "/" + row.label;
        // The callback uses record by reference inside its own initializer, which is valid because
        // the callback only runs during a later add.
        LessonRecord record(q(folder), sample_header(), [&] {
            // The place check is where the stick comes back.
            disk.empty();
            row.meanwhile(QFile::encodeName(record.path()).toStdString());
        });
        record.add(award_for(QStringLiteral("a"), 1));
        disk.fill();
        EXPECT_THROW(record.add(award_for(QString(5000, QChar(u'长')), 2)), scores::ScoreError);
        record.add(award_for(QStringLiteral("c"), 3));
        const RecordFile file = read_record_file(record.path());
        EXPECT_EQ(numbers_in(record.path()), row.numbers);
        EXPECT_TRUE(file.has_header);
        EXPECT_EQ(!file.damaged.isEmpty(), row.damaged);
        // The torn line must have been ended with a line break before the new lines were added
        // after it.
        EXPECT_EQ(read_all(QFile::encodeName(record.path()).toStdString()).back(), '\n');
    }
}

TEST(LessonRecord, a_place_check_that_fails_keeps_everything_for_the_next_add)
{
    TempDir dir;
    SmallDisk disk(dir, "size=256k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    bool back = false;
    // Until back is set, every place check throws ENODEV, standing for storage that is not plugged
    // in.
    LessonRecord record(q(disk.path() + "/历史记录"), sample_header(), [&] {
        if (!back)
            throw scores::ScoreError(scores::Step::examine, ENODEV, "the stick is not back");
    });
    disk.fill();
    // The first add fails on the full disk itself; the second fails at the check even though space
    // is free, and both awards stay kept.
    EXPECT_THROW(record.add(award_for(QString(5000, QChar(u'长')), 1)), scores::ScoreError);
    disk.empty();
    const Failure not_back = failure_of([&] { record.add(award_for(QStringLiteral("b"), 2)); });
    EXPECT_EQ(not_back.errnum, ENODEV) << not_back;
    back = true;
    // A mark, not only an add, writes what was kept: both awards, the mark and the header.
    record.mark(sample_mark(Mark::Kind::saving, QStringLiteral("ab")));
    const RecordFile file = read_record_file(record.path());
    EXPECT_EQ(numbers_in(record.path()), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(file.marks.size(), 1);
    EXPECT_TRUE(file.has_header);
    EXPECT_EQ(file.header.totals.size(), 2);
}

TEST(LessonRecord, a_folder_this_user_cannot_write_keeps_the_award_unwritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as nobody";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string locked = dir.file("scores");
    ::mkdir(locked.c_str(), 0555);
    const std::string made = dir.file("made");
    ::mkdir(made.c_str(), 0755);
    ::mkdir((made + "/历史记录").c_str(), 0555);
    // The first folder cannot be made, because its parent is read-only; the second already exists
    // but is read-only, so the file cannot be made in it. Both must fail at the create step with
    // EACCES.
    for (const std::string& folder : {locked + "/历史记录", made + "/历史记录"}) {
        const Failure failure = failure_as(65534, 65534, 022, [&] {
            LessonRecord record(q(folder), sample_header());
            const Failure add = failure_of([&] { record.add(award_for(QStringLiteral("a"), 1)); });
            // Whether the award was kept is checked before the add's own failure is thrown again,
            // so a lost award shows as a different failure.
            if (!record.unwritten())
                throw scores::ScoreError("the award is not kept");
            if (add.failed)
                throw scores::ScoreError(add.step, add.errnum, add.text);
        });
        EXPECT_TRUE(failure.failed) << folder;
        EXPECT_EQ(failure.step, scores::Step::create) << failure;
        EXPECT_EQ(failure.errnum, EACCES) << failure;
    }
}

TEST(AppendMark, waits_for_a_running_lesson_and_ends_a_torn_line_first)
{
    TempDir dir;
    const QString folder = q(dir.file("历史记录"));
    auto running = std::make_unique<LessonRecord>(folder, sample_header());
    running->add(award_for(QStringLiteral("a"), 1));
    const QString path = running->path();
    const Mark mark = sample_mark(Mark::Kind::taken_back, QStringLiteral("2026-12-18 08.00.00 00000000"));
    // While a LessonRecord is alive it holds a lock on its file, and append_mark fails at once
    // with EWOULDBLOCK rather than waiting.
    const Failure held = failure_of([&] { append_mark(path, mark); });
    EXPECT_EQ(held.errnum, EWOULDBLOCK) << held;
    // Destroying the record releases its hold, after which a torn line is written by hand.
    running.reset();
    const std::string local = QFile::encodeName(path).toStdString();
    testing_support::write_all(local, read_all(local) + "加分\t2\t2026");
    append_mark(path, mark);
    const RecordFile file = read_record_file(path);
    ASSERT_EQ(file.marks.size(), 1);
    EXPECT_EQ(file.marks[0], mark);
    EXPECT_EQ(file.awards.size(), 1);
    EXPECT_EQ(file.damaged.size(), 1);
}

TEST(RecordFolder, names_sort_by_start_and_only_records_are_listed)
{
    TempDir dir;
    // The moment is given in milliseconds with an offset of eight hours in seconds, and the id
    // begins with the local time at that offset, written with dots.
    const Moment start{1'797'471'065'123, 8 * 3600};
    const QString id = new_record_id(start);
    EXPECT_TRUE(id.startsWith(QStringLiteral("2026-12-17 09.31.05 "))) << id.toStdString();
    // Two ids made from one moment differ, so the tail after the time is not taken from the moment
    // alone.
    EXPECT_NE(new_record_id(start), id);
    EXPECT_TRUE(is_record_name(id + record_suffix));
    for (const char* name : {"2026-12-17 09.31.05 1a2b3c4d.txt", "2025-01-02 10.00.00 ffffffff.txt"})
        testing_support::write_all(dir.file(name), "");
    // Names rejected: upper-case hex, seven hex digits, colons in the time, a name of another form
    // and a trailing tilde; a folder and a symlink with valid names are not listed either.
    for (const char* other : {"2026-12-17 09.31.05 1A2B3C4D.txt", "2026-12-17 09.31.05 1a2b3c4.txt",
                              "2026-12-17 09:31:05 1a2b3c4d.txt", "notes.txt", "2026-12-17 09.31.05 1a2b3c4d.txt~"})
        testing_support::write_all(dir.file(other), "");
    ::mkdir(dir.file("2024-01-01 00.00.00 00000000.txt").c_str(), 0755);
    ::symlink(dir.file("notes.txt").c_str(), dir.file("2024-01-01 00.00.00 00000001.txt").c_str());
    // Records are listed as full paths, sorted by the start time in their names.
    EXPECT_EQ(record_files(q(dir.path())), (QStringList{q(dir.file("2025-01-02 10.00.00 ffffffff.txt")),
                                                        q(dir.file("2026-12-17 09.31.05 1a2b3c4d.txt"))}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(record_files(q(dir.file("none"))).isEmpty());
}

} // namespace
