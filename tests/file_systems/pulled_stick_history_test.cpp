// The lesson's record on a stick pulled out mid-lesson and put back, with
// the real window: the awards given while the stick is out are kept, none
// written where the stick was, and once it is back the next award or
// "关闭" writes them into the record, once each and in order; the score
// file takes the lesson as it always did.
#include "bench_folder.h"
#include "lesson_awards.h"
#include "lesson_copy.h"
#include "record_folder.h"
#include "record_reader.h"
#include "score_file.h"
#include "stick.h"
#include "support.h"
#include "window_copy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace file_systems {
// The kind's name in test names and failures (file_systems_test.cpp).
void PrintTo(Kind kind, std::ostream* out);
} // namespace file_systems

using file_systems::BenchFolder;
using file_systems::Kind;
using file_systems::Stick;
using testing_support::entries_of;
using window_driving::Given;
using window_driving::Kept;
using window_driving::WindowCopy;

namespace {

const file_systems::Points saved_lesson = {{"张伟", 5}, {"陈静", 3}};
const std::vector<Given> before_out = {{"张伟", "2", 2}, {"新 同学", "4", 4}};
const std::vector<Given> while_out = {{"陈静", "-1", -1}, {"张伟", "7", 7}, {"陈静", "3", 3}};
const std::vector<Given> once_back = {{"新 同学", "1", 1}};

// What writes the awards kept while the stick was out.
struct WrittenBy {
    const char* name;
    bool award;  // the next award; else "关闭"
};

const WrittenBy written_by[] = {{"the next award", true}, {"关闭", false}};

std::vector<Given> joined(std::initializer_list<const std::vector<Given>*> parts)
{
    std::vector<Given> all;
    for (const auto* part : parts)
        all.insert(all.end(), part->begin(), part->end());
    return all;
}

class PulledStickHistory : public testing::TestWithParam<Kind> {
protected:
    std::string records_folder_;  // where the stick takes the records

    void SetUp() override
    {
        if (const std::string reason = file_systems::unavailable(GetParam()); !reason.empty())
            GTEST_SKIP() << reason;
        bench_ = std::make_unique<BenchFolder>();
        stick_ = std::make_unique<Stick>(GetParam(), *bench_);
        if (const std::string reason = stick_->cannot_pull_out(); !reason.empty())
            GTEST_SKIP() << reason;
        records_folder_ = records_folder_taken();
        if (const std::string reason = cannot_extend_a_file(); !reason.empty())
            GTEST_SKIP() << reason;
    }

    void TearDown() override
    {
        stick_.reset();
        bench_.reset();
    }

    Stick& stick() { return *stick_; }

    // FAT through fusefat takes no Chinese names: the records go to the
    // plain folder beside the scores there.
    std::string records_folder_taken()
    {
        const std::string probe = stick().place() + "/历史记录";
        if (::mkdir(probe.c_str(), 0755) != 0)
            return history::plain_record_folder_name.toStdString();
        ::rmdir(probe.c_str());
        return history::record_folder_name.toStdString();
    }

    // A record grows line by line. fusefat, the one FAT driver here, cannot
    // make a file longer once it is written (EPERM), which FAT itself and
    // the systems' own FAT drivers can; the score file, written anew at
    // each save, is not touched by that.
    std::string cannot_extend_a_file()
    {
        const std::string probe = stick().place() + "/grows";
        for (const char* part : {"a\n", "b\n"}) {
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            const bool written = fd >= 0 && ::write(fd, part, 2) == 2;
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            if (!written) {
                ::unlink(probe.c_str());
                return "this file system's driver cannot make a file longer: " + std::string(std::strerror(error));
            }
        }
        ::unlink(probe.c_str());
        return {};
    }

    // The class's folder as a saved lesson left it, without any record.
    void start_from_a_saved_lesson()
    {
        std::filesystem::remove_all(stick().folder() + "/" + records_folder_);
        std::filesystem::remove(stick().score_file());
        const file_systems::Closed closed = file_systems::whole_lesson(stick().folder(), saved_lesson);
        ASSERT_TRUE(closed.saved) << closed.words;
    }

    // The lesson's one record holds exactly `expected`.
    void expect_recorded(const std::vector<Kept>& expected)
    {
        const std::vector<std::string> records = window_driving::records_of(stick().folder());
        ASSERT_EQ(records.size(), 1u);
        const history::RecordFile record = history::read_record_file(QString::fromStdString(records.front()));
        EXPECT_EQ(window_driving::kept_in(record), expected);
        EXPECT_EQ(window_driving::misnumbered(record), "");
        EXPECT_TRUE(record.damaged.isEmpty()) << record.damaged.size() << " damaged lines";
    }

    void give(WindowCopy& window, const std::vector<Given>& awards, const std::vector<Kept>& kept, std::size_t from)
    {
        for (std::size_t i = 0; i < awards.size(); ++i)
            EXPECT_EQ(window.award(awards[i].name, awards[i].typed), window_driving::label_of(kept[from + i]));
    }

private:
    std::unique_ptr<BenchFolder> bench_;
    std::unique_ptr<Stick> stick_;
};

TEST_P(PulledStickHistory, AwardsGivenWhileOutReachTheRecordOnceWhenPutBack)
{
    for (const WrittenBy& writer : written_by) {
        SCOPED_TRACE(writer.name);
        ASSERT_NO_FATAL_FAILURE(start_from_a_saved_lesson());
        const std::vector<Given> lesson =
            writer.award ? joined({&before_out, &while_out, &once_back}) : joined({&before_out, &while_out});
        WindowCopy window(stick().folder());
        scores::ScoreTable table = window_driving::table_of(window.table());
        const std::vector<Kept> kept = window_driving::give(table, lesson);

        give(window, before_out, kept, 0);
        stick().pull_out();
        give(window, while_out, kept, before_out.size());
        EXPECT_EQ(entries_of(stick().place()), std::vector<std::string>{}) << "written where the stick was";
        stick().put_back();
        if (writer.award) {
            give(window, once_back, kept, before_out.size() + while_out.size());
            expect_recorded(kept);
        }

        const window_driving::Closed closed = window.close();
        EXPECT_TRUE(closed.saved) << closed.words;
        EXPECT_FALSE(closed.combined) << "nobody else saved";
        EXPECT_EQ(window.end(), 0);
        expect_recorded(kept);
        EXPECT_EQ(window_driving::file_difference(stick().score_file(), table), "");
        std::vector<std::string> expected{"zsm1.pkl", records_folder_};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entries_of(stick().folder()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, PulledStickHistory,
                         testing::Values(Kind::host, Kind::tmpfs, Kind::ext4, Kind::exfat, Kind::fat32,
                                         Kind::ntfs, Kind::network),
                         [](const testing::TestParamInfo<Kind>& kind) {
                             return std::string(file_systems::name_of(kind.param));
                         });

} // namespace
