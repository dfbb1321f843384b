// The lesson history changes nothing in the score file: the same lesson,
// through the real window, once where its record is kept and once where
// it cannot be (a file named 历史记录 stands in the folder's place), leaves
// zsm1.pkl byte for byte the same, whatever the names and points, from a
// new folder or a saved file, alone or combined with another window's save.
#include "lesson_awards.h"
#include "score_file.h"
#include "support.h"
#include "window_copy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using testing_support::first_difference;
using testing_support::TempDir;
using window_driving::Given;
using window_driving::WindowCopy;

namespace {

struct LessonCase {
    const char* id;    // in the test's name
    const char* name;
    std::optional<std::vector<std::pair<std::string, std::string>>> saved_before;
    std::vector<Given> lesson;
    // Given and closed by another window of the folder before this one closes.
    std::optional<std::vector<Given>> other_window;
};

void PrintTo(const LessonCase& c, std::ostream* out)
{
    *out << c.name;
}

const LessonCase lesson_cases[] = {
    {"roster_names", "plain names of the roster", std::nullopt, {{"陈嘉怡", "5", 5}, {"张小满", "3", 3}}, std::nullopt},
    {"odd_names", "names beyond the roster, odd ones",
     std::nullopt,
     {{"张伟", "2", 2}, {"", "1", 1}, {" 新 同学 ", "4", 4}, {"<b>李娜</b>", "７", 7}, {"a\\'\"b", "1", 1}},
     std::nullopt},
    {"negative_points", "negative points and huge totals",
     std::nullopt,
     {{"陈嘉怡", "-5", -5}, {"张伟", "-1", -1}, {"张伟", "123456789012345678901234567890",
                                                    mpz_class("123456789012345678901234567890")}},
     std::nullopt},
    {"from_a_saved_file", "from a saved file",
     std::vector<std::pair<std::string, std::string>>{{"张伟", "10"}, {"王五", "-3"}},
     {{"王五", "3", 3}, {"赵六", "1", 1}},
     std::nullopt},
    {"combined_save", "combined with another window's save",
     std::vector<std::pair<std::string, std::string>>{{"张伟", "10"}},
     {{"张伟", "2", 2}, {"陈静", "5", 5}},
     std::vector<Given>{{"陈静", "1", 1}, {"李娜", "-4", -4}}},
};

class ScoreFileUnchanged : public testing::TestWithParam<LessonCase> {
protected:
    // The lesson in `folder` as the case gives it; the score file's bytes,
    // which must hold the lesson (and the other window's) added to the start.
    std::string bytes_after(const std::string& folder)
    {
        const LessonCase& lesson = GetParam();
        const std::string score_file = folder + "/" + scores::score_file_name;
        if (lesson.saved_before)
            scores::write_score_file(window_driving::table_of(*lesson.saved_before), score_file);
        WindowCopy window(folder);
        scores::ScoreTable expected = window_driving::table_of(window.table());
        for (const Given& award : lesson.lesson)
            window.award(award.name, award.typed);
        if (lesson.other_window) {
            window_driving::give(expected, *lesson.other_window);
            WindowCopy other(folder);
            for (const Given& award : *lesson.other_window)
                other.award(award.name, award.typed);
            EXPECT_TRUE(other.close().saved);
            EXPECT_EQ(other.end(), 0);
        }
        const window_driving::Closed closed = window.close();
        EXPECT_TRUE(closed.saved) << closed.words;
        EXPECT_EQ(closed.combined, lesson.other_window.has_value()) << closed.words;
        EXPECT_EQ(window.end(), 0);
        window_driving::give(expected, lesson.lesson);
        EXPECT_EQ(window_driving::file_difference(score_file, expected), "");
        return testing_support::read_all(score_file);
    }
};

TEST_P(ScoreFileUnchanged, WithAndWithoutTheRecordTheBytesAreTheSame)
{
    TempDir kept;
    TempDir not_kept;
    const std::string blocker = not_kept.file("历史记录");
    testing_support::write_all(blocker, "not a folder");

    const std::string with_record = bytes_after(kept.path());
    const std::string without_record = bytes_after(not_kept.path());
    EXPECT_EQ(testing_support::first_difference(with_record, without_record), "");
    EXPECT_FALSE(window_driving::records_of(kept.path()).empty()) << "the lesson kept no record";
    EXPECT_EQ(testing_support::read_all(blocker), "not a folder");
}

INSTANTIATE_TEST_SUITE_P(Lessons, ScoreFileUnchanged, testing::ValuesIn(lesson_cases),
                         [](const testing::TestParamInfo<LessonCase>& c) { return std::string(c.param.id); });

} // namespace
