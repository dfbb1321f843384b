// The growth views' reading of lessons' records: which awards count, the
// first totals, the days, the weeks and the periods of "明细".

#include "history_view.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>

namespace history {
namespace {

using Kind = Mark::Kind;

// Keeps the offset the text gives, so each moment reads on its own clock. Text that does not parse
// records a failure and lets the test go on.
Moment at(const char* iso)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    EXPECT_TRUE(time.isValid()) << iso;
    return Moment{time.toMSecsSinceEpoch(), time.offsetFromUtc()};
}

Award award(std::uint64_t number, const char* when, const QString& name, const QString& points)
{
    // No total text: the views below build totals from header totals and points.
    return Award{number, at(when), name, points, {}};
}

Mark mark(Kind kind, const QString& detail = {})
{
    // No moment; the states depend on kind and detail only.
    return Mark{kind, {}, detail};
}

RecordFile lesson(const QString& id, const char* start, const QList<Award>& awards,
                  const QList<Mark>& marks = {}, const QList<StartTotal>& totals = {})
{
    RecordFile record;
    // The file name matters only where the header is dropped, as in HistoryOf, where "Q.txt" names
    // the lesson "Q".
    record.path = QStringLiteral("/scores/历史记录/") + id + QStringLiteral(".txt");
    record.has_header = true;
    record.header.id = id;
    record.header.started = at(start);
    record.header.totals = totals;
    record.awards = awards;
    record.marks = marks;
    return record;
}

// A lesson of one award, to the name "x".
RecordFile one(const QString& id, const char* start, const QList<Mark>& marks)
{
    // The award is dated at the lesson's start.
    return lesson(id, start, {award(1, start, QStringLiteral("x"), QStringLiteral("1"))}, marks);
}

const char* state_name(AwardState state)
{
    switch (state) {
    case AwardState::counted: return "counted";
    case AwardState::set_aside: return "set aside";
    case AwardState::unsaved: return "unsaved";
    }
    return "?";
}

QMap<QString, QString> states_by_lesson(const History& history)
{
    QMap<QString, QString> states;
    for (const LessonAward& award : history.awards)
        states.insert(history.lessons[award.lesson], QString::fromLatin1(state_name(award.state)));
    return states;
}

struct StateCase {
    const char* what;
    QList<RecordFile> records;
    // The id of the lesson still open, passed to history_of.
    QString running;
    QMap<QString, QString> states;
};

TEST(HistoryStates, FollowTheMarks)
{
    const char* t1 = "2026-12-14T08:00:00+08:00";
    const char* t2 = "2026-12-15T08:00:00+08:00";
    const char* t3 = "2026-12-16T08:00:00+08:00";
    const QString c = QStringLiteral("counted"), s = QStringLiteral("set aside"), u = QStringLiteral("unsaved");
    const QString k = QStringLiteral("K"), l = QStringLiteral("L"), m = QStringLiteral("M");
    // Rules these cases fix: saved or combined counts, and a save only begun leaves the lesson
    // unsaved. With no mark, a lesson counts only while it runs. A taken_back mark makes the
    // lesson follow the taker's state, whether it comes before or after a set_aside of its own. A
    // taker's taking_back alone carries its state over only when the taken lesson has no mark of
    // its own. A cycle, or a taker not in the folder, leaves the lesson unsaved. One case lists
    // its records out of time order.
    const StateCase cases[] = {
        {"saved", {one(l, t1, {mark(Kind::saving, "d"), mark(Kind::saved, "d")})}, {}, {{l, c}}},
        {"combined", {one(l, t1, {mark(Kind::combined, "d")})}, {}, {{l, c}}},
        {"a save begun only", {one(l, t1, {mark(Kind::saving, "d")})}, {}, {{l, u}}},
        {"running, no mark yet", {one(l, t1, {})}, l, {{l, c}}},
        {"no mark, not running", {one(l, t1, {})}, m, {{l, u}}},
        {"set aside", {one(l, t1, {mark(Kind::set_aside, m)})}, {}, {{l, s}}},
        {"taken back by a saved lesson",
         {one(l, t1, {mark(Kind::taken_back, m)}), one(m, t2, {mark(Kind::taking_back, l), mark(Kind::saved, "d")})},
         {}, {{l, c}, {m, c}}},
        {"taken back by the running lesson",
         {one(l, t1, {mark(Kind::taken_back, m)}), one(m, t2, {mark(Kind::taking_back, l)})}, m, {{l, c}, {m, c}}},
        {"taken back by a lesson lost in turn",
         {one(l, t1, {mark(Kind::taken_back, m)}), one(m, t2, {mark(Kind::taking_back, l)})}, {}, {{l, u}, {m, u}}},
        {"taken back by a lesson set aside",
         {one(l, t1, {mark(Kind::taken_back, m)}), one(m, t2, {mark(Kind::set_aside, k)})}, {}, {{l, s}, {m, s}}},
        {"a chain ending saved",
         {one(k, t1, {mark(Kind::taken_back, l)}), one(l, t2, {mark(Kind::taken_back, m)}),
          one(m, t3, {mark(Kind::saved, "d")})},
         {}, {{k, c}, {l, c}, {m, c}}},
        {"a chain ending set aside",
         {one(m, t3, {mark(Kind::set_aside, "N")}), one(k, t1, {mark(Kind::taken_back, l)}),
          one(l, t2, {mark(Kind::taken_back, m)})},
         {}, {{k, s}, {l, s}, {m, s}}},
        {"stopped before the taken lesson got its mark, taker saved",
         {one(l, t1, {}), one(m, t2, {mark(Kind::taking_back, l), mark(Kind::saved, "d")})}, {}, {{l, c}, {m, c}}},
        {"stopped before the taken lesson got its mark, taker set aside",
         {one(l, t1, {}), one(m, t2, {mark(Kind::taking_back, l), mark(Kind::set_aside, k)})}, {}, {{l, s}, {m, s}}},
        {"an own mark wins over the taker's",
         {one(l, t1, {mark(Kind::set_aside, k)}), one(m, t2, {mark(Kind::taking_back, l), mark(Kind::saved, "d")})},
         {}, {{l, s}, {m, c}}},
        {"set aside in one window, taken back in another",
         {one(l, t1, {mark(Kind::set_aside, k), mark(Kind::taken_back, m)}),
          one(m, t2, {mark(Kind::taking_back, l), mark(Kind::saved, "d")}),
          one(k, t2, {mark(Kind::saved, "d")})},
         {}, {{k, c}, {l, c}, {m, c}}},
        {"taken back, then set aside by a window that had offered it too",
         {one(l, t1, {mark(Kind::taken_back, m), mark(Kind::set_aside, k)}),
          one(m, t2, {mark(Kind::taking_back, l)})},
         m, {{l, c}, {m, c}}},
        {"taking each other back",
         {one(l, t1, {mark(Kind::taken_back, m)}), one(m, t2, {mark(Kind::taken_back, l)})}, {}, {{l, u}, {m, u}}},
        {"taken back by a lesson not in the folder", {one(l, t1, {mark(Kind::taken_back, m)})}, {}, {{l, u}}},
    };
    for (const StateCase& row : cases) {
        SCOPED_TRACE(row.what);
        const History history = history_of(row.records, row.running);
        // One award a lesson, so no award is dropped or doubled.
        EXPECT_EQ(history.awards.size(), row.records.size());
        EXPECT_EQ(states_by_lesson(history), row.states);
    }
}

QStringList listed(const History& history)
{
    QStringList awards;
    for (const LessonAward& award : history.awards)
        awards.append(history.lessons[award.lesson] + QLatin1Char('#') + QString::number(award.award.number));
    return awards;
}

TEST(HistoryOf, LessonsInTheirOrderAndEachAwardOnce)
{
    const QString a = QStringLiteral("a");
    // A record without a header takes its lesson from its file name, "Q", not from the id it was
    // built with.
    RecordFile headerless = lesson(QStringLiteral("ignored"), "2026-12-14T09:00:00+08:00",
                                   {award(1, "2026-12-14T07:30:00+08:00", a, "1")});
    headerless.has_header = false;
    headerless.header = {};
    headerless.path = QStringLiteral("/scores/历史记录/Q.txt");
    // A second file for lesson B. It brings B's saved mark and the only damaged line, and its
    // award #2 repeats B's own.
    RecordFile copy = lesson(QStringLiteral("B"), "2026-12-14T08:00:00+08:00",
                             {award(2, "2026-12-14T08:20:00+08:00", a, "1")}, {mark(Kind::saved, "d")});
    copy.path = QStringLiteral("/scores/历史记录/B (copy).txt");
    copy.damaged = {DamagedLine{copy.path, 4, DamagedLine::Why::check}};
    const QList<RecordFile> records = {
        lesson(QStringLiteral("C"), "2026-12-14T08:00:00+08:00",
               {award(1, "2026-12-14T08:05:00+08:00", a, "1"), award(2, "2026-12-14T08:15:00+08:00", a, "1"),
                award(2, "2026-12-14T08:15:00+08:00", a, "1")}),
        lesson(QStringLiteral("B"), "2026-12-14T08:00:00+08:00",
               {award(1, "2026-12-14T08:10:00+08:00", a, "1"), award(2, "2026-12-14T08:20:00+08:00", a, "1")}),
        headerless,
        copy,
    };
    const History history = history_of(records, QStringLiteral("C"));
    // The records were given as C, B, Q and the copy, yet the lessons come out Q, B, C, with the
    // copy merged into B.
    EXPECT_EQ(history.lessons, (QStringList{"Q", "B", "C"}));
    // Awards merge across lessons by moment: Q#1 at 07:30, then C#1, B#1, C#2 and B#2 at
    // five-minute steps. C's repeated #2 and the copy's B#2 each appear once.
    EXPECT_EQ(listed(history), (QStringList{"Q#1", "C#1", "B#1", "C#2", "B#2"}));
    // The copy's mark counts for the lesson it copies.
    EXPECT_EQ(states_by_lesson(history).value(QStringLiteral("B")), QStringLiteral("counted"));
    // Q has no mark and is not running.
    EXPECT_EQ(states_by_lesson(history).value(QStringLiteral("Q")), QStringLiteral("unsaved"));
    ASSERT_EQ(history.damaged.size(), 1);
    EXPECT_EQ(history.damaged[0].line, 4u);
}

TEST(HistoryOf, FirstTotalsFromTheEarliestHeaderListingEachName)
{
    const QString a = QStringLiteral("甲"), b = QStringLiteral("乙"), c = QStringLiteral("丙"),
                  d = QStringLiteral("丁"), e = QStringLiteral("戊");
    const QList<RecordFile> records = {
        lesson(QStringLiteral("L2"), "2026-12-15T08:00:00+08:00",
               {award(1, "2026-12-15T08:10:00+08:00", d, "4")}, {mark(Kind::saved, "d")},
               {{a, "12"}, {c, "3"}, {b, "6"}}),
        lesson(QStringLiteral("L1"), "2026-12-14T08:00:00+08:00",
               {award(1, "2026-12-14T08:10:00+08:00", c, "3"), award(2, "2026-12-14T08:20:00+08:00", e, "9")},
               {mark(Kind::saved, "d")}, {{a, "10"}, {b, "5"}}),
        lesson(QStringLiteral("L3"), "2026-12-16T08:00:00+08:00",
               {award(1, "2026-12-16T08:10:00+08:00", QStringLiteral("己"), "1")}, {mark(Kind::set_aside, "L4")}),
    };
    // L1 starts first, so its header sets 甲 at 10 and 乙 at 5, and L2's 12 and 6 are ignored. 戊 and
    // 丁 enter through awards at 0. 己's only award is in a set-aside lesson, so 己 gets no first
    // total.
    const History history = history_of(records, {});
    // 丙 came in through an award of L1, at 0: L2's 3 already holds it.
    const QList<StartTotal> expected = {{a, "10"}, {b, "5"}, {c, "0"}, {e, "0"}, {d, "0"}};
    EXPECT_EQ(history.first_totals, expected);
    // Each name's moment of entry, in the order of first_totals: both header names at L1's start,
    // then the awards of 丙, 戊 and 丁.
    const QList<Moment> seen = {at("2026-12-14T08:00:00+08:00"), at("2026-12-14T08:00:00+08:00"),
                                at("2026-12-14T08:10:00+08:00"), at("2026-12-14T08:20:00+08:00"),
                                at("2026-12-15T08:10:00+08:00")};
    EXPECT_EQ(history.first_seen, seen);
}

// "name: day total(+points) …", one text a line.
QStringList drawn(const QList<GrowthLine>& lines)
{
    QStringList out;
    // Each day shows its total at day's end and, in brackets, that day's points.
    for (const GrowthLine& line : lines) {
        QString text = QLatin1Char('[') + line.name + QLatin1Char(']');
        for (const GrowthDay& day : line.days)
            text += QLatin1Char(' ') + day.day.toString(Qt::ISODate) + QLatin1Char(' ') + day.total +
                    QStringLiteral("(") + day.day_points + QLatin1Char(')');
        out.append(text);
    }
    return out;
}

struct GrowthCase {
    const char* what;
    QList<RecordFile> records;
    QStringList lines;
};

TEST(GrowthByDay, TotalsAtTheEndOfEachDay)
{
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
    const QList<Mark> saved = {mark(Kind::saved, "d")};
    // In the first case a starts at 10: +2 gives 12 on day one. +3 after midnight and L2's +5 at
    // 23:30 on its own -05:00 clock land on day two, giving 20 with 8 points. In the second, 2^64
    // - 1 + 1 = 2^64, then -2^65 leaves -2^64, with no wrapping. In the fourth, later headers do
    // not reset a, and c enters at 7 on L3's day with 0 points. Empty and spaced names each get
    // their own line.
    const GrowthCase cases[] = {
        {"each award on its own clock's day",
         {lesson("L1", "2026-12-14T23:00:00+08:00",
                 {award(1, "2026-12-14T23:30:00+08:00", a, "2"), award(2, "2026-12-15T00:30:00+08:00", a, "3")},
                 saved, {{a, "10"}}),
          lesson("L2", "2026-12-15T20:00:00-05:00", {award(1, "2026-12-15T23:30:00-05:00", a, "5")}, saved)},
         {"[a] 2026-12-14 12(2) 2026-12-15 20(8)"}},
        {"totals beyond 64 bits",
         {lesson("L1", "2026-12-14T08:00:00+08:00",
                 {award(1, "2026-12-14T08:01:00+08:00", a, "1"),
                  award(2, "2026-12-15T08:01:00+08:00", a, "-36893488147419103232")},
                 saved, {{a, "18446744073709551615"}})},
         {"[a] 2026-12-14 18446744073709551616(1) 2026-12-15 -18446744073709551616(-36893488147419103232)"}},
        {"awards set aside or unsaved make a day and count nothing",
         {lesson("L1", "2026-12-14T08:00:00+08:00", {award(1, "2026-12-14T08:01:00+08:00", a, "2")}, saved,
                 {{a, "10"}}),
          lesson("L2", "2026-12-15T08:00:00+08:00", {award(1, "2026-12-15T08:01:00+08:00", a, "5")},
                 {mark(Kind::set_aside, "L3")}),
          lesson("L3", "2026-12-16T08:00:00+08:00", {award(1, "2026-12-16T08:01:00+08:00", a, "7")})},
         {"[a] 2026-12-14 12(2) 2026-12-15 12(0) 2026-12-16 12(0)"}},
        {"a name begins on the day it first appears",
         {lesson("L1", "2026-12-14T08:00:00+08:00", {award(1, "2026-12-14T08:01:00+08:00", a, "1")}, saved,
                 {{a, "0"}}),
          lesson("L2", "2026-12-15T08:00:00+08:00", {award(1, "2026-12-15T08:01:00+08:00", b, "4")}, saved,
                 {{a, "1"}}),
          lesson("L3", "2026-12-16T08:00:00+08:00", {award(1, "2026-12-16T08:01:00+08:00", a, "1")}, saved,
                 {{a, "1"}, {b, "4"}, {c, "7"}})},
         {"[a] 2026-12-14 1(1) 2026-12-15 1(0) 2026-12-16 2(1)", "[b] 2026-12-15 4(4) 2026-12-16 4(0)",
          "[c] 2026-12-16 7(0)"}},
        {"names empty or with spaces are names of their own",
         {lesson("L1", "2026-12-14T08:00:00+08:00",
                 {award(1, "2026-12-14T08:01:00+08:00", "", "1"), award(2, "2026-12-14T08:02:00+08:00", " 张 伟 ", "2"),
                  award(3, "2026-12-14T08:03:00+08:00", "张伟", "3"), award(4, "2026-12-14T08:04:00+08:00", "", "4")},
                 saved)},
         {"[] 2026-12-14 5(5)", "[ 张 伟 ] 2026-12-14 2(2)", "[张伟] 2026-12-14 3(3)"}},
    };
    for (const GrowthCase& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(drawn(growth_by_day(history_of(row.records, {}))), row.lines);
    }
}

TEST(PeriodStart, DaysWeeksMonthsAndTerms)
{
    // A week starts on Monday, so a Sunday maps back six days, across the new year too. A month
    // starts on its first. A term starts on the first of February or of September. Period::all
    // gives a null date.
    const struct {
        Period period;
        QDate today;
        QDate start;
    } cases[] = {
        {Period::today, {2026, 12, 17}, {2026, 12, 17}},
        {Period::this_week, {2026, 12, 17}, {2026, 12, 14}},
        {Period::this_week, {2026, 12, 14}, {2026, 12, 14}},
        {Period::this_week, {2026, 12, 20}, {2026, 12, 14}},
        {Period::this_week, {2027, 1, 2}, {2026, 12, 28}},
        {Period::this_month, {2026, 12, 17}, {2026, 12, 1}},
        {Period::this_month, {2026, 12, 1}, {2026, 12, 1}},
        {Period::this_term, {2027, 1, 31}, {2026, 9, 1}},
        {Period::this_term, {2027, 2, 1}, {2027, 2, 1}},
        {Period::this_term, {2027, 8, 31}, {2027, 2, 1}},
        {Period::this_term, {2027, 9, 1}, {2027, 9, 1}},
        {Period::this_term, {2026, 12, 31}, {2026, 9, 1}},
        {Period::all, {2026, 12, 17}, {}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(period_start(row.period, row.today), row.start)
            << int(row.period) << ' ' << row.today.toString(Qt::ISODate).toStdString();
}

QList<std::uint64_t> numbers(const QList<LessonAward>& awards)
{
    QList<std::uint64_t> out;
    for (const LessonAward& award : awards)
        out.append(award.award.number);
    return out;
}

TEST(AwardsIn, NewestFirstFromThePeriodsFirstLocalDay)
{
    // L1 is set aside, yet awards_in lists its awards; it does not filter by state.
    const QString a = QStringLiteral("a");
    // Today is Thursday 2026-12-17; this week began on Monday the 14th.
    // Numbered in time; each pair across a period's first midnight falls
    // on the other side of it by UTC.
    const History history = history_of(
        {lesson("L1", "2026-08-31T08:00:00+08:00",
                {award(1, "2026-08-31T08:00:00+08:00", a, "1"), award(2, "2026-09-01T00:30:00+08:00", a, "1"),
                 award(3, "2026-12-01T00:30:00+08:00", a, "1"), award(4, "2026-11-30T23:30:00-05:00", a, "1"),
                 award(5, "2026-12-14T00:30:00+08:00", a, "1"), award(6, "2026-12-13T23:30:00-05:00", a, "1"),
                 award(7, "2026-12-16T23:30:00+08:00", a, "1"), award(8, "2026-12-17T00:30:00+08:00", a, "1")},
                {mark(Kind::set_aside, "L2")})},
        {});
    const QDate today(2026, 12, 17);
    // Each period keeps the award just inside its first local midnight and drops the one just
    // outside. Award 3 is on the month's first local day although it is still the month before by
    // UTC. Award 4 is on the last local day of the month before although it is later by UTC.
    // Newest first is by UTC: 6 comes before 5.
    const struct {
        Period period;
        QList<std::uint64_t> numbers;
    } cases[] = {
        {Period::today, {8}},
        {Period::this_week, {8, 7, 5}},
        {Period::this_month, {8, 7, 6, 5, 3}},
        {Period::this_term, {8, 7, 6, 5, 4, 3, 2}},
        {Period::all, {8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(numbers(awards_in(history, row.period, today)), row.numbers) << int(row.period);
}

TEST(SumsIn, CountedPointsOfEachNameInOrderOfAppearance)
{
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
    const History history = history_of(
        {lesson("L1", "2026-12-14T08:00:00+08:00",
                {award(1, "2026-12-14T08:01:00+08:00", b, "18446744073709551615"),
                 award(2, "2026-12-14T08:02:00+08:00", a, "3"),
                 award(3, "2026-12-14T08:03:00+08:00", b, "18446744073709551615"),
                 award(4, "2026-12-14T08:04:00+08:00", a, "-5")},
                {mark(Kind::saved, "d")}),
         lesson("L2", "2026-12-15T08:00:00+08:00",
                {award(1, "2026-12-15T08:01:00+08:00", c, "9"), award(2, "2026-12-15T08:02:00+08:00", a, "100")},
                {mark(Kind::set_aside, "L3")})},
        {});
    // awards_in lists L2's a +100 first, then c, then b's awards, which gives the order a, c, b.
    // L2 is set aside, so its points add nothing: a is 3 - 5 = -2, and c stays listed at 0. b is 2
    // × (2^64 - 1) = 36893488147419103230, held as text without wrapping.
    const QList<PeriodSum> sums = sums_in(awards_in(history, Period::all, {2026, 12, 17}));
    ASSERT_EQ(sums.size(), 3);
    const QList<std::pair<QString, QString>> expected = {{a, "-2"}, {c, "0"}, {b, "36893488147419103230"}};
    for (qsizetype i = 0; i < sums.size(); ++i) {
        EXPECT_EQ(sums[i].name, expected[i].first);
        EXPECT_EQ(sums[i].sum, expected[i].second);
    }
}

// "name | earned=total …", an empty week as "-".
QStringList rows_of(const WeeklyTable& table)
{
    QStringList out;
    for (const WeekRow& row : table.rows) {
        QString text = row.name;
        for (const WeekCell& cell : row.weeks)
            text += QStringLiteral(" | ") +
                    (cell.total.isEmpty() ? QStringLiteral("-") : cell.earned + QLatin1Char('=') + cell.total);
        out.append(text);
    }
    return out;
}

TEST(WeeklyTable, WeeksFromMondayAcrossTheYearsEnd)
{
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    const QList<Mark> saved = {mark(Kind::saved, "d")};
    // A Sunday award counts in the week of the Monday before. An award at 00:10 on a Monday opens
    // that Monday's week. A week with no awards gets no column.
    const History history = history_of(
        {lesson("L1", "2026-12-20T08:00:00+08:00", {award(1, "2026-12-20T23:30:00+08:00", a, "1")}, saved,
                {{a, "10"}}),
         lesson("L2", "2026-12-31T08:00:00+08:00",
                {award(1, "2026-12-31T08:01:00+08:00", a, "2"), award(2, "2027-01-03T23:59:00+08:00", b, "5")},
                saved),
         lesson("L3", "2027-01-04T00:10:00+08:00", {award(1, "2027-01-04T00:10:00+08:00", a, "7")},
                {mark(Kind::set_aside, "L4")}),
         lesson("L4", "2027-01-11T08:00:00+08:00",
                {award(1, "2027-01-11T08:01:00+08:00", a, "18446744073709551616"),
                 award(2, "2027-01-12T08:01:00+08:00", a, "1")},
                saved)},
        {});
    const WeeklyTable table = weekly_table(history);
    EXPECT_EQ(table.mondays, (QList<QDate>{{2026, 12, 14}, {2026, 12, 28}, {2027, 1, 4}, {2027, 1, 11}}));
    // a starts at 10 and gains +1, then +2. L3 is set aside, so its week adds 0 and keeps 13.
    // 18446744073709551616 + 1 = 18446744073709551617 brings the total to 18446744073709551630. b
    // first appears in the second week, so its first week shows "-".
    EXPECT_EQ(rows_of(table), (QStringList{"a | 1=11 | 2=13 | 0=13 | 18446744073709551617=18446744073709551630",
                                           "b | - | 5=5 | 0=5 | 0=5"}));
}

} // namespace
} // namespace history
