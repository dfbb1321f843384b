// The real window killed at a random moment of a burst of "记录", one round
// a test, each in a folder of its own: its record holds every award whose
// total the label showed, in order, and nothing it was not given; the next
// start offers exactly the record's awards, "加回去" and "关闭" save the
// totals the killed lesson had, and the start after that offers nothing.
// In some rounds the lesson that takes them back is killed as well: the
// next start offers both lessons' awards, in order.
#include "lesson_awards.h"
#include "record_reader.h"
#include "score_file.h"
#include "support.h"
#include "window_copy.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <random>
#include <string>
#include <vector>

using testing_support::first_difference;
using testing_support::TempDir;
using window_driving::Box;
using window_driving::Given;
using window_driving::Kept;
using window_driving::WindowCopy;

namespace {

constexpr int rounds = 40;
constexpr int most_awards = 30;
constexpr std::size_t most_yields = 20'000;

// Names of the roster and beyond it, blanks, markup and nothing at all.
const std::vector<std::string> names = {"陈嘉怡", "张伟", "新 同学", "<b>李娜</b>", "", "Ümit"};

// Points as a teacher types them, and what the add-points rule reads.
const std::vector<std::pair<std::string, std::string>> typings = {
    {"5", "5"},       {"-3", "-3"},     {" +7 ", "7"},     {"1_000", "1000"},
    {"１２", "12"},   {"0", "0"},       {"-1", "-1"},      {"98765432109876543210", "98765432109876543210"},
};

// What the lesson that takes the lost awards back gives, in the rounds
// where it is killed as well.
const std::vector<Given> taking_lesson = {{"张伟", "2", 2}, {"新 同学", "-1", -1}};

// A score file saved before, for the rounds that start from one.
scores::ScoreTable saved_before()
{
    return window_driving::table_of({{"张伟", "10"}, {"陈嘉怡", "-4"}, {"王五", "3"}});
}

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows rows_of(const QList<history::StartTotal>& totals)
{
    Rows rows;
    for (const auto& [name, total] : totals)
        rows.emplace_back(name.toStdString(), total.toStdString());
    return rows;
}

// What one round gives and when it kills, all drawn from its number.
struct Plan {
    bool from_file = false;
    std::vector<Given> given;
    std::size_t labels_read = 0;  // before the kill
    bool burst = false;           // every award sent at once, the rest in flight at the kill
    bool one_in_flight = false;   // paced: one more award sent, its label not awaited
    std::string answer;           // how the box is answered "加回去": its button, or Return
    bool killed_again = false;    // the lesson that takes them back is killed too
    // Turns given away between the last label read and the kill, so that the
    // kill falls anywhere among the awards in flight; nothing waits on it.
    std::size_t yields = 0;
};

Plan plan_of(int round)
{
    std::mt19937 random(static_cast<unsigned>(round) * 7919u + 1u);
    auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    Plan plan;
    plan.from_file = round % 3 == 1;
    const std::size_t count = 1 + pick(most_awards);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& [typed, points] = typings[pick(typings.size())];
        plan.given.push_back({names[pick(names.size())], typed, mpz_class(points)});
    }
    plan.labels_read = pick(count + 1);
    plan.burst = pick(2) == 0;
    plan.one_in_flight = !plan.burst && plan.labels_read < count && pick(2) == 0;
    plan.answer = round % 2 == 0 ? "take" : "return";
    plan.killed_again = round % 4 == 3;
    plan.yields = pick(most_yields + 1);
    return plan;
}

std::string described(const Plan& plan)
{
    return std::to_string(plan.given.size()) + " awards, killed " + std::to_string(plan.yields) + " yields after " +
           std::to_string(plan.labels_read) + " labels" + (plan.burst ? ", sent at once" : plan.one_in_flight ? ", one more in flight" : ", at rest") +
           (plan.from_file ? ", from a saved file" : ", from the roster") + ", answered by " + plan.answer +
           (plan.killed_again ? ", the lesson taking them back killed too" : "");
}

// The labels read before the kill; the window is gone after it.
std::vector<std::string> lesson_killed(WindowCopy& window, const Plan& plan)
{
    std::vector<std::string> labels;
    if (plan.burst) {
        for (const Given& award : plan.given)
            window.press_award(award.name, award.typed);
        while (labels.size() < plan.labels_read)
            labels.push_back(window.next_label());
    } else {
        for (std::size_t i = 0; i < plan.labels_read; ++i)
            labels.push_back(window.award(plan.given[i].name, plan.given[i].typed));
        if (plan.one_in_flight)
            window.press_award(plan.given[plan.labels_read].name, plan.given[plan.labels_read].typed);
    }
    for (std::size_t i = 0; i < plan.yields; ++i)
        sched_yield();
    window.kill();
    return labels;
}

class KilledLesson : public testing::TestWithParam<int> {
protected:
    TempDir folder;
    std::string score_file = folder.file(scores::score_file_name);

    // The killed lesson's awards as its record holds them, checked against
    // what was given and what the labels showed.
    void expect_record(const Rows& start, const std::vector<Kept>& given, const std::vector<std::string>& labels,
                       std::vector<Kept>& recorded)
    {
        const std::vector<std::string> records = window_driving::records_of(folder.path());
        ASSERT_LE(records.size(), 1u) << "one lesson, one record";
        if (records.empty()) {
            EXPECT_TRUE(labels.empty()) << "labels shown, yet no record";
            return;
        }
        const history::RecordFile record = history::read_record_file(QString::fromStdString(records.front()));
        if (!record.has_header) {
            // Killed within the record's first write: made, its start not
            // yet whole, and so no award of it shown.
            EXPECT_TRUE(labels.empty()) << "labels shown, yet the record has no start";
            EXPECT_TRUE(record.awards.isEmpty()) << "an award read from a record without its start";
            RecordProperty("recorded", "a record without its start");
            return;
        }
        EXPECT_EQ(rows_of(record.header.totals), start) << "the totals the lesson began from";
        EXPECT_TRUE(record.marks.isEmpty()) << "killed before any save";
        EXPECT_LE(record.damaged.size(), 1) << "only the line being written at the kill may be torn";
        EXPECT_EQ(window_driving::misnumbered(record), "");
        recorded = window_driving::kept_in(record);
        RecordProperty("recorded", int(recorded.size()));
        RecordProperty("damaged", int(record.damaged.size()));
        ASSERT_LE(recorded.size(), given.size()) << "awards that were never given";
        EXPECT_GE(recorded.size(), labels.size()) << "a label showed an award the record does not hold";
        EXPECT_EQ(recorded, std::vector<Kept>(given.begin(), given.begin() + std::ptrdiff_t(recorded.size())));
        for (std::size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i], window_driving::label_of(given[i])) << "label " << i + 1;
    }

    // A start that finds the lost awards: its box lists `offered`, and the
    // answer takes them into the table, leaving the result label alone.
    void take_offered(WindowCopy& window, const std::vector<Kept>& offered, const std::string& answer,
                      const scores::ScoreTable& expected)
    {
        const Box box = window.box();
        EXPECT_EQ(box.open, !offered.empty());
        EXPECT_EQ(box.awards, window_driving::listed(offered));
        if (box.open) {
            EXPECT_EQ(box.title, "上次没有保存的分数");
            const std::string label = window.label();
            EXPECT_FALSE(window.answer(answer));
            EXPECT_EQ(window.label(), label) << "taking back leaves the result label alone";
        }
        EXPECT_EQ(first_difference(window_driving::table_of(window.table()), expected), "");
    }

    // The lesson that took them back gives awards of its own and is killed
    // too: the next start offers both lessons' awards.
    void take_back_and_kill(const std::string& answer, scores::ScoreTable& expected, std::vector<Kept>& offered)
    {
        WindowCopy window(folder.path());
        take_offered(window, offered, answer, expected);
        for (const Kept& award : window_driving::give(expected, taking_lesson)) {
            EXPECT_EQ(window.award(award.name, award.points), window_driving::label_of(award));
            offered.push_back(award);
        }
        window.kill();
    }

    // Taken back and saved, the file holds the table they leave.
    void expect_taken_back(const std::vector<Kept>& offered, const std::string& answer,
                           const scores::ScoreTable& expected)
    {
        WindowCopy window(folder.path());
        take_offered(window, offered, answer, expected);
        EXPECT_TRUE(window.close().saved);
        EXPECT_EQ(window.end(), 0);
        EXPECT_EQ(window_driving::file_difference(score_file, expected), "");
    }

    void expect_nothing_offered(const scores::ScoreTable& expected)
    {
        WindowCopy window(folder.path());
        EXPECT_FALSE(window.box().open) << "offered again after it was taken back";
        EXPECT_EQ(first_difference(window_driving::table_of(window.table()), expected), "");
        EXPECT_EQ(window.end(), 0);
    }
};

TEST_P(KilledLesson, KeepsWhatTheLabelShowedAndComesBackOnce)
{
    const Plan plan = plan_of(GetParam());
    RecordProperty("round", described(plan));
    SCOPED_TRACE(described(plan));
    if (plan.from_file)
        scores::write_score_file(saved_before(), score_file);

    std::vector<std::string> labels;
    Rows start_rows;
    {
        WindowCopy window(folder.path());
        start_rows = window.table();
        labels = lesson_killed(window, plan);
    }
    const scores::ScoreTable start = window_driving::table_of(start_rows);
    scores::ScoreTable all_given = start;
    const std::vector<Kept> given = window_driving::give(all_given, plan.given);
    std::vector<Kept> recorded;
    ASSERT_NO_FATAL_FAILURE(expect_record(start_rows, given, labels, recorded));

    // The totals the killed lesson had: its start and what it recorded.
    scores::ScoreTable expected = start;
    window_driving::give(expected, {plan.given.begin(), plan.given.begin() + std::ptrdiff_t(recorded.size())});
    std::vector<Kept> offered = recorded;
    if (plan.killed_again) {
        ASSERT_NO_FATAL_FAILURE(take_back_and_kill(plan.answer, expected, offered));
    }
    ASSERT_NO_FATAL_FAILURE(expect_taken_back(offered, plan.answer, expected));
    expect_nothing_offered(expected);
}

INSTANTIATE_TEST_SUITE_P(Rounds, KilledLesson, testing::Range(0, rounds));

} // namespace
