// The Windows side of the save's file calls, as Windows itself answers
// them: files other programs hold open, the lock, read-only files, Chinese
// folder names and a folder on another drive.
#include "failure_words.h"
#include "file_calls.h"
#include "lesson_save.h"
#include "medium.h"
#include "score_file.h"
#include "score_stream.h"
#include "support.h"
#include "wide_text.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>
#include <vector>

using scores::ScoreTable;
using scores::Step;
using testing_support::entries_of;
using testing_support::Failure;
using testing_support::failure_of;
using testing_support::read_all;
using testing_support::table;
using testing_support::TempDir;

// What a folder holds once the program saved there: the score file and the
// hidden file that carries the folder's lock.
const std::vector<std::string> saved_folder = {".chengzhang-lock", "zsm1.pkl"};

namespace {

const ScoreTable old_table = table({{U"张伟", 1}, {U"陈静", 2}});
const ScoreTable new_table = table({{U"张伟", 6}, {U"陈静", 2}});

void expect_failure(const Failure& failure, Step step, int errnum)
{
    EXPECT_TRUE(failure.failed) << "the save succeeded";
    EXPECT_STREQ(testing_support::step_name(failure.step), testing_support::step_name(step)) << failure;
    EXPECT_EQ(failure.errnum, errnum) << failure;
}

// A lesson that started on the file at `path` and gave 张伟 five points.
scores::Lesson lesson_on(const std::string& path)
{
    scores::Lesson lesson;
    scores::LoadedFile loaded = scores::load_score_file(path);
    lesson.table = loaded.table.value_or(ScoreTable());
    lesson.seen = loaded.seen;
    scores::give_points(lesson, U"张伟", 5);
    return lesson;
}

// What "关闭" of that lesson tells the teacher: "saved", or the words of
// its failure.
std::string save_words_of(const std::string& path)
{
    try {
        scores::Lesson lesson = lesson_on(path);
        scores::save_lesson(lesson, path);
    } catch (const scores::ScoreError& e) {
        return classroom::action_failure_words(e).toStdString();
    }
    return "saved";
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The bytes an open descriptor reads from the start.
std::string bytes_through(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (std::int64_t at = 0, n; (n = platform::pread(fd, buffer, sizeof buffer, at)) > 0; at += n)
        bytes.append(buffer, std::size_t(n));
    return bytes;
}

// A second program that holds the file open, sharing only what `share`
// says ("read", "read-write"), until it is let go.
class Holder {
public:
    Holder(const std::string& path, const char* share)
    {
        holder_.start(QStringLiteral(HOLD_OPEN_PROGRAM), {QString::fromStdString(path), QString::fromLatin1(share)});
        held_ = holder_.waitForStarted(60000) && holder_.waitForReadyRead(60000) &&
                holder_.readAllStandardOutput().startsWith("ready");
    }

    ~Holder() { let_go(); }

    bool held() const { return held_; }

    // Closes its standard input, on which it lets go and ends.
    bool let_go()
    {
        if (holder_.state() == QProcess::NotRunning)
            return holder_.exitStatus() == QProcess::NormalExit && holder_.exitCode() == 0;
        holder_.closeWriteChannel();
        return holder_.waitForFinished(60000) && holder_.exitCode() == 0;
    }

private:
    QProcess holder_;
    bool held_ = false;
};

// Another copy of the program, or any program that opens the score file
// as the program's own calls do: with every kind of sharing.
struct SharedOpen {
    const char* what;
    int flags;
};

class SharedScoreFile : public ::testing::TestWithParam<SharedOpen> {
protected:
    TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
};

} // namespace

// The save goes through while another handle holds the file open. Windows
// renames over no file that is open, whatever it shares (access denied):
// the save writes the file in place, which the holder's sharing allows, and
// the holder reads what the name holds.
TEST_P(SharedScoreFile, IsSavedWhileAnotherHandleHoldsIt)
{
    scores::write_score_file(old_table, path);
    const std::string old_bytes = read_all(path);
    const int other = platform::open(path, GetParam().flags);
    ASSERT_GE(other, 0) << errno;

    EXPECT_EQ(save_words_of(path), "saved");
    EXPECT_EQ(scores::read_score_file(path), new_table);
    EXPECT_EQ(bytes_through(other), read_all(path));
    EXPECT_NE(read_all(path), old_bytes);
    EXPECT_EQ(entries_of(dir.path()), saved_folder);
    EXPECT_EQ(platform::close(other), 0);
}

INSTANTIATE_TEST_SUITE_P(Openers, SharedScoreFile,
                         ::testing::Values(SharedOpen{"reading", O_RDONLY}, SharedOpen{"writing", O_RDWR}),
                         [](const auto& row) { return std::string(row.param.what); });

namespace {

// The lock as a copy of the program takes it: on the score file itself, or
// on the folder (through its hidden lock file).
struct Lockable {
    const char* what;
    std::function<int(const TempDir&)> open;
};

class Lock : public ::testing::TestWithParam<Lockable> {
protected:
    TempDir dir;
};

} // namespace

// An exclusive lock keeps a second open of the same file from any lock
// but no reader from its bytes, and goes with the close.
TEST_P(Lock, ExcludesASecondOpenUntilItIsClosed)
{
    scores::write_score_file(old_table, dir.file("zsm1.pkl"));
    const int first = GetParam().open(dir);
    const int second = GetParam().open(dir);
    ASSERT_GE(first, 0) << errno;
    ASSERT_GE(second, 0) << errno;
    ASSERT_EQ(platform::flock(first, LOCK_EX | LOCK_NB), 0) << errno;

    for (const int operation : {LOCK_EX | LOCK_NB, LOCK_SH | LOCK_NB}) {
        errno = 0;
        EXPECT_EQ(platform::flock(second, operation), -1) << operation;
        EXPECT_EQ(errno, EWOULDBLOCK) << operation;
    }
    EXPECT_EQ(scores::read_score_file(dir.file("zsm1.pkl")), old_table);

    ASSERT_EQ(platform::close(first), 0);
    EXPECT_EQ(platform::flock(second, LOCK_EX | LOCK_NB), 0) << errno;
    EXPECT_EQ(platform::close(second), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, Lock,
    ::testing::Values(
        Lockable{"score_file", [](const TempDir& d) { return platform::open(d.file("zsm1.pkl"), O_RDWR); }},
        Lockable{"folder", [](const TempDir& d) { return platform::open_for_folder_lock(d.path()); }}),
    [](const auto& row) { return std::string(row.param.what); });

// Another copy of the program saving into the folder holds its lock: the
// save waits, then says so, and saves once the lock is let go.
TEST(FolderLock, ASaveWaitsForAnotherCopyAndSaysSo)
{
    const TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
    scores::write_score_file(old_table, path);
    const int other = platform::open_for_folder_lock(dir.path());
    ASSERT_GE(other, 0) << errno;
    ASSERT_EQ(platform::flock(other, LOCK_EX | LOCK_NB), 0) << errno;

    const std::string words = save_words_of(path);
    EXPECT_TRUE(contains(words, "另一个程序正在使用 zsm1.pkl")) << words;
    EXPECT_EQ(scores::read_score_file(path), old_table);
    ASSERT_EQ(platform::close(other), 0);
    EXPECT_EQ(save_words_of(path), "saved");
    EXPECT_EQ(scores::read_score_file(path), new_table);
}

// A read-only zsm1.pkl (its attribute set in Explorer) is refused in the
// teacher's words, kept as it was, and saved once it may be written.
TEST(ReadOnlyScoreFile, IsRefusedInTheTeachersWords)
{
    const TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
    scores::write_score_file(old_table, path);
    const std::wstring wide = platform::wide_path(path);
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));

    const std::string words = save_words_of(path);
    EXPECT_TRUE(contains(words, "没有保存：zsm1.pkl 是只读的（" + path + "）")) << words;
    EXPECT_EQ(scores::read_score_file(path), old_table);
    EXPECT_EQ(entries_of(dir.path()), saved_folder);

    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(save_words_of(path), "saved");
    EXPECT_EQ(scores::read_score_file(path), new_table);
}

namespace {

struct Withheld {
    const char* what;
    const char* share;  // what the other program lets others do
    bool saved;         // whether the save may write the file in place
};

class HeldScoreFile : public ::testing::TestWithParam<Withheld> {};

} // namespace

// A program that holds zsm1.pkl without letting others delete it stops the
// replace. One that lets others write gets the file written in place; one
// that lets them only read makes the save fail saying the file is in use,
// leaving the file and the folder as they were, until it lets go.
TEST_P(HeldScoreFile, IsWrittenInPlaceOrFailsSayingSo)
{
    const TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
    scores::write_score_file(old_table, path);
    const std::string old_bytes = read_all(path);
    Holder holder(path, GetParam().share);
    ASSERT_TRUE(holder.held());

    const std::string words = save_words_of(path);
    EXPECT_EQ(entries_of(dir.path()), saved_folder);
    if (GetParam().saved) {
        EXPECT_EQ(words, "saved");
        EXPECT_EQ(scores::read_score_file(path), new_table);
        return;
    }
    EXPECT_TRUE(contains(words, "文件正被别的程序使用（" + dir.path() + "）")) << words;
    EXPECT_EQ(read_all(path), old_bytes);
    scores::Lesson lesson = lesson_on(path);
    const Failure failure = failure_of([&] { scores::save_lesson(lesson, path); });
    expect_failure(failure, Step::write_in_place, EBUSY);

    ASSERT_TRUE(holder.let_go());
    EXPECT_EQ(save_words_of(path), "saved");
    EXPECT_EQ(scores::read_score_file(path), new_table);
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldScoreFile,
                         ::testing::Values(Withheld{"sharing_reading", "read", false},
                                           Withheld{"sharing_reading_and_writing", "read-write", true}),
                         [](const auto& row) { return std::string(row.param.what); });

namespace {

class ChineseFolders : public ::testing::TestWithParam<std::vector<std::string>> {
protected:
    TempDir dir;
};

// Whether the system itself, asked in UTF-16, finds the entry: a name
// spoilt on its way (through the ANSI code page) is another entry.
bool exists_in_utf16(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

// Folder names of a teacher's own language reach the system intact through
// every call of the save: made, listed, examined, written and renamed.
TEST_P(ChineseFolders, CarryTheScoreFileThroughEveryCall)
{
    std::string folder = dir.path();
    std::wstring wide = platform::wide_text(dir.path());
    for (const std::string& part : GetParam()) {
        ASSERT_EQ(platform::mkdir(folder + "/" + part, 0700), 0) << part << ": " << errno;
        const auto entries = platform::folder_entries(folder);
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), 1u);
        EXPECT_EQ(entries->front().name, part);
        EXPECT_EQ(entries->front().kind, platform::FolderEntry::Kind::other);
        folder += "/" + part;
    }
    for (const std::string& part : GetParam()) {
        const int length = MultiByteToWideChar(CP_UTF8, 0, part.data(), int(part.size()), nullptr, 0);
        std::wstring wide_part(std::size_t(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, part.data(), int(part.size()), wide_part.data(), length);
        wide += L"\\" + wide_part;
    }
    ASSERT_TRUE(exists_in_utf16(wide));

    const std::string path = folder + "/zsm1.pkl";
    scores::write_score_file(old_table, path);
    EXPECT_TRUE(exists_in_utf16(wide + L"\\zsm1.pkl"));
    platform::Stat st{};
    ASSERT_EQ(platform::stat(path, st), 0) << errno;
    EXPECT_EQ(st.st_size, std::int64_t(scores::encode_score_stream(old_table).size()));
    EXPECT_EQ(save_words_of(path), "saved");
    EXPECT_EQ(scores::read_score_file(path), new_table);

    const std::string moved = folder + "/成绩备份.pkl";
    ASSERT_EQ(platform::rename(path, moved), 0) << errno;
    EXPECT_TRUE(exists_in_utf16(wide + L"\\成绩备份.pkl"));
    const auto entries = platform::folder_entries(folder);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    for (const platform::FolderEntry& entry : *entries)
        EXPECT_EQ(entry.kind, platform::FolderEntry::Kind::regular) << entry.name;
    EXPECT_TRUE(entries->front().name == "成绩备份.pkl" || entries->back().name == "成绩备份.pkl");
    EXPECT_EQ(scores::read_score_file(moved), new_table);
}

// The names of a teacher's folders, beyond the ANSI code page 936 too (𠮷,
// a character outside the Basic Multilingual Plane).
INSTANTIATE_TEST_SUITE_P(Names, ChineseFolders,
                         ::testing::Values(std::vector<std::string>{"张老师", "成长记录"},
                                           std::vector<std::string>{"三年级（2）班 成绩", "成长记录"},
                                           std::vector<std::string>{"𠮷野老师", "成长记录"}));

// A folder on another drive (a stick as E:) is saved into, and its medium
// is that drive's volume, told apart from the computer's own drive C:.
TEST(OtherDrive, IsSavedIntoAndKnownByItsVolume)
{
    const char* drive = std::getenv("CHENGZHANG_OTHER_DRIVE");
    ASSERT_NE(drive, nullptr) << "no second drive: run through tools/windows/wine-test.sh";
    std::string folder = std::string(drive) + "/chengzhang-test-";
    ASSERT_EQ(platform::make_unique_folder(folder), 0) << folder << ": " << errno;
    // Taken away however the test ends.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> remove_at_end(&folder, [](const std::string* f) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(std::u8string(f->begin(), f->end())), ignored);
    });
    const std::string scores_folder = folder + "/成长记录";
    ASSERT_EQ(platform::mkdir(scores_folder, 0700), 0) << errno;
    const TempDir own;

    const auto stick = scores::medium_of(scores_folder);
    const auto computer = scores::medium_of(own.path());
    ASSERT_TRUE(stick.has_value());
    ASSERT_TRUE(computer.has_value());
    DWORD serial = 0;
    const std::wstring root = platform::wide_text(std::string(drive) + "\\");
    ASSERT_TRUE(GetVolumeInformationW(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(stick->device, serial);
    EXPECT_NE(stick->device, computer->device);
    EXPECT_EQ(stick->mount_point, std::string(drive) + "/");

    const std::string path = scores_folder + "/zsm1.pkl";
    scores::write_score_file(old_table, path);
    EXPECT_EQ(save_words_of(path), "saved");
    EXPECT_EQ(scores::read_score_file(path), new_table);
    EXPECT_NO_THROW(scores::expect_on_medium(*stick, scores_folder));
    const Failure elsewhere = failure_of([&] { scores::expect_on_medium(*computer, scores_folder); });
    expect_failure(elsewhere, Step::check_target, ENODEV);
}
