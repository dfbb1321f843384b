// Two windows of one scores folder, each a real program with its own
// lesson: closed both (the second adding to the first's save), the history
// holds each lesson's awards once; one killed and the other closed, the
// next start offers the killed lesson's awards alone, Escape leaves the
// question for the start after, and "不要了" ends it for good; a lost
// lesson both windows offered goes into one table only; and a lesson taken
// back, lost again and taken back again comes back whole, once.
#include "history_view.h"
#include "lesson_awards.h"
#include "record_folder.h"
#include "score_file.h"
#include "support.h"
#include "window_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace history {
void PrintTo(AwardState state, std::ostream* out)
{
    *out << (state == AwardState::counted ? "counted" : state == AwardState::set_aside ? "set aside" : "unsaved");
}
} // namespace history

using testing_support::first_difference;
using testing_support::TempDir;
using window_driving::Given;
using window_driving::Kept;
using window_driving::WindowCopy;

namespace {

const std::vector<Given> first_lesson = {{"张伟", "5", 5}, {"陈嘉怡", "-2", -2}, {"张伟", "1", 1}};
const std::vector<Given> second_lesson = {{"陈嘉怡", "4", 4}, {"新 同学", "3", 3}};

// Which window goes first: closes first, or is the one killed.
struct Which {
    const char* name;
    bool first;  // the window started first
};

const Which which[] = {{"the window started first", true}, {"the window started second", false}};

using Awards = std::vector<Kept>;

// A lesson's awards as the history holds them, and their states.
struct LessonSeen {
    Awards awards;
    std::vector<history::AwardState> states;
};

// The history's lessons: two windows started in one second may come in
// either order.
std::vector<LessonSeen> history_of(const std::string& folder)
{
    const history::History history = history::read_history(
        QString::fromStdString(folder) + QLatin1Char('/') + history::record_folder_name, QString());
    std::vector<LessonSeen> seen(std::size_t(history.lessons.size()));
    for (const history::LessonAward& a : history.awards) {
        LessonSeen& lesson = seen.at(std::size_t(a.lesson));
        lesson.awards.push_back({a.award.name.toStdString(), a.award.points.toStdString(), a.award.total.toStdString()});
        lesson.states.push_back(a.state);
    }
    return seen;
}

std::vector<Awards> awards_of(const std::vector<LessonSeen>& lessons)
{
    std::vector<Awards> awards;
    for (const LessonSeen& lesson : lessons)
        awards.push_back(lesson.awards);
    return awards;
}

// Every award of the lesson that holds `awards` is in `state`.
void expect_state(const std::vector<LessonSeen>& lessons, const Awards& awards, history::AwardState state)
{
    const auto lesson = std::find_if(lessons.begin(), lessons.end(),
                                     [&awards](const LessonSeen& l) { return l.awards == awards; });
    ASSERT_NE(lesson, lessons.end()) << "no lesson holds these awards";
    EXPECT_EQ(lesson->states, std::vector<history::AwardState>(awards.size(), state));
}

class TwoWindows : public testing::Test {
protected:
    TempDir folder;
    std::string score_file = folder.file(scores::score_file_name);

    // Both windows started, the first before the second, each given its
    // lesson in turns; the labels checked, the awards as they are kept.
    void give_both(WindowCopy& one, WindowCopy& two, Awards& kept_one, Awards& kept_two)
    {
        scores::ScoreTable table_one = window_driving::table_of(one.table());
        scores::ScoreTable table_two = window_driving::table_of(two.table());
        kept_one = window_driving::give(table_one, first_lesson);
        kept_two = window_driving::give(table_two, second_lesson);
        for (std::size_t i = 0; i < std::max(first_lesson.size(), second_lesson.size()); ++i) {
            if (i < first_lesson.size()) {
                EXPECT_EQ(one.award(first_lesson[i].name, first_lesson[i].typed), window_driving::label_of(kept_one[i]));
            }
            if (i < second_lesson.size()) {
                EXPECT_EQ(two.award(second_lesson[i].name, second_lesson[i].typed),
                          window_driving::label_of(kept_two[i]));
            }
        }
    }

    // The roster's zeros with both lessons, or with one, added.
    static scores::ScoreTable saved(const std::vector<std::pair<std::string, std::string>>& roster,
                                    std::initializer_list<const std::vector<Given>*> lessons)
    {
        scores::ScoreTable table = window_driving::table_of(roster);
        for (const auto* lesson : lessons)
            window_driving::give(table, *lesson);
        return table;
    }
};

TEST_F(TwoWindows, BothClosedKeepEachLessonOnce)
{
    for (const Which& closing : which) {
        SCOPED_TRACE(std::string(closing.name) + " closes first");
        std::filesystem::remove_all(folder.file("历史记录"));
        std::filesystem::remove(score_file);
        WindowCopy one(folder.path());
        WindowCopy two(folder.path());
        const auto roster = one.table();
        Awards kept_one, kept_two;
        give_both(one, two, kept_one, kept_two);

        WindowCopy& early = closing.first ? one : two;
        WindowCopy& late = closing.first ? two : one;
        const window_driving::Closed first_close = early.close();
        EXPECT_TRUE(first_close.saved && !first_close.combined) << first_close.words;
        EXPECT_EQ(early.end(), 0);
        const window_driving::Closed second_close = late.close();
        EXPECT_TRUE(second_close.combined) << second_close.words;
        EXPECT_EQ(late.end(), 0);

        const std::vector<LessonSeen> seen = history_of(folder.path());
        EXPECT_THAT(awards_of(seen), testing::UnorderedElementsAre(kept_one, kept_two));
        expect_state(seen, kept_one, history::AwardState::counted);
        expect_state(seen, kept_two, history::AwardState::counted);
        // The later save adds its lesson to the earlier one's file.
        const auto* early_lesson = closing.first ? &first_lesson : &second_lesson;
        const auto* late_lesson = closing.first ? &second_lesson : &first_lesson;
        EXPECT_EQ(window_driving::file_difference(score_file, saved(roster, {early_lesson, late_lesson})), "");
    }
}

TEST_F(TwoWindows, OneKilledIsTheOnlyOneOffered)
{
    for (const Which& killed : which) {
        SCOPED_TRACE(std::string(killed.name) + " killed");
        std::filesystem::remove_all(folder.file("历史记录"));
        std::filesystem::remove(score_file);
        std::vector<std::pair<std::string, std::string>> roster;
        Awards kept_one, kept_two;
        {
            WindowCopy one(folder.path());
            WindowCopy two(folder.path());
            roster = one.table();
            give_both(one, two, kept_one, kept_two);
            (killed.first ? one : two).kill();
            EXPECT_TRUE((killed.first ? two : one).close().saved);
            EXPECT_EQ((killed.first ? two : one).end(), 0);
        }
        const Awards& lost = killed.first ? kept_one : kept_two;
        const std::vector<Given>& kept_lesson = killed.first ? second_lesson : first_lesson;
        const scores::ScoreTable expected = saved(roster, {&kept_lesson});
        EXPECT_EQ(window_driving::file_difference(score_file, expected), "");

        for (const char* answer : {"escape", "aside"}) {
            SCOPED_TRACE(answer);
            WindowCopy next(folder.path());
            const window_driving::Box box = next.box();
            ASSERT_TRUE(box.open);
            EXPECT_EQ(box.awards, window_driving::listed(lost));
            EXPECT_FALSE(next.answer(answer));
            EXPECT_EQ(first_difference(window_driving::table_of(next.table()), expected), "") << "nothing taken back";
            EXPECT_EQ(next.end(), 0);
        }
        WindowCopy last(folder.path());
        EXPECT_FALSE(last.box().open) << "offered again after 不要了";
        EXPECT_EQ(last.end(), 0);

        const std::vector<LessonSeen> seen = history_of(folder.path());
        EXPECT_THAT(awards_of(seen), testing::UnorderedElementsAre(kept_one, kept_two));
        expect_state(seen, lost, history::AwardState::set_aside);
        expect_state(seen, killed.first ? kept_two : kept_one, history::AwardState::counted);
    }
}

TEST_F(TwoWindows, ALostLessonBothOfferedIsTakenBackOnce)
{
    std::vector<std::pair<std::string, std::string>> roster;
    {
        WindowCopy lost(folder.path());
        roster = lost.table();
        scores::ScoreTable table = window_driving::table_of(roster);
        for (const Kept& kept : window_driving::give(table, first_lesson))
            EXPECT_EQ(lost.award(kept.name, kept.points), window_driving::label_of(kept));
        EXPECT_EQ(lost.end(), 0);
    }
    WindowCopy one(folder.path());
    WindowCopy two(folder.path());
    ASSERT_TRUE(one.box().open);
    ASSERT_TRUE(two.box().open);
    EXPECT_FALSE(one.answer("take"));
    EXPECT_FALSE(two.answer("take"));
    EXPECT_EQ(first_difference(window_driving::table_of(two.table()), window_driving::table_of(roster)), "")
        << "taken back by the other window already";
    EXPECT_TRUE(one.close().saved);
    EXPECT_TRUE(two.close().saved);
    EXPECT_EQ(window_driving::file_difference(score_file, saved(roster, {&first_lesson})), "");
    WindowCopy last(folder.path());
    EXPECT_FALSE(last.box().open);
    EXPECT_EQ(last.end(), 0);
}

// Closed with its X three times over: the first lesson taken back by the
// second, the second (with an award of its own) by the third; the fourth
// start offers both lessons' awards, and they are saved once.
TEST_F(TwoWindows, ALessonLostTwiceComesBackWhole)
{
    std::vector<std::pair<std::string, std::string>> roster;
    Awards expected;
    {
        WindowCopy first(folder.path());
        roster = first.table();
        scores::ScoreTable table = window_driving::table_of(roster);
        expected = window_driving::give(table, first_lesson);
        for (const Kept& kept : expected)
            EXPECT_EQ(first.award(kept.name, kept.points), window_driving::label_of(kept));
        EXPECT_EQ(first.end(), 0);
    }
    {
        WindowCopy second(folder.path());
        EXPECT_FALSE(second.answer("take"));
        scores::ScoreTable table = window_driving::table_of(second.table());
        for (const Kept& kept : window_driving::give(table, second_lesson)) {
            EXPECT_EQ(second.award(kept.name, kept.points), window_driving::label_of(kept));
            expected.push_back(kept);
        }
        EXPECT_EQ(second.end(), 0);
    }
    {
        WindowCopy third(folder.path());
        const window_driving::Box box = third.box();
        ASSERT_TRUE(box.open);
        EXPECT_EQ(box.awards, window_driving::listed(expected));
        EXPECT_FALSE(third.answer("take"));
        EXPECT_EQ(third.end(), 0);
    }
    WindowCopy fourth(folder.path());
    const window_driving::Box box = fourth.box();
    ASSERT_TRUE(box.open);
    EXPECT_EQ(box.awards, window_driving::listed(expected));
    EXPECT_FALSE(fourth.answer("take"));
    EXPECT_TRUE(fourth.close().saved);
    EXPECT_EQ(window_driving::file_difference(score_file, saved(roster, {&first_lesson, &second_lesson})), "");
    WindowCopy last(folder.path());
    EXPECT_FALSE(last.box().open);
    EXPECT_EQ(last.end(), 0);
}

} // namespace
