#pragma once

// Awards as a test gives them through the window and as the lesson's
// record must keep them, and the table they leave.

#include "award.h"
#include "score_table.h"

#include <gmpxx.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace window_driving {

// An award as typed: the name's UTF-8, the points text, and the points the
// add-points rule reads from that text.
struct Given {
    std::string name;
    std::string typed;
    mpz_class points;
};

// An award as the record holds it, and as the label showed it: the name,
// the points and the name's total after it, in decimal.
struct Kept {
    std::string name;
    std::string points;
    std::string total;
    friend bool operator==(const Kept&, const Kept&) = default;
};
std::ostream& operator<<(std::ostream& out, const Kept& kept);

// The result label after the award.
std::string label_of(const Kept& kept);

// The given awards through the add-points rule, in order, on `table`.
std::vector<Kept> give(scores::ScoreTable& table, const std::vector<Given>& given);

// The awards of a record as read.
std::vector<Kept> kept_in(const history::RecordFile& record);
// Each award's number must be its place, from 1: "" or the first that is not.
std::string misnumbered(const history::RecordFile& record);

// A table from name and total rows (the driver's "table"), and back.
scores::ScoreTable table_of(const std::vector<std::pair<std::string, std::string>>& rows);
scores::Name name_of(const std::string& utf8);

// The points as the lost-lesson box lists them: with their sign.
std::string signed_points(const std::string& decimal);
// The box's list for these awards, each text shortened as the box shows it.
std::vector<std::pair<std::string, std::string>> listed(const std::vector<Kept>& kept);

// "" where the score file at `path` holds exactly `expected`; else where
// they first differ, or why it cannot be read.
std::string file_difference(const std::string& path, const scores::ScoreTable& expected);

// The record files of the scores folder `folder`, oldest first.
std::vector<std::string> records_of(const std::string& folder);

} // namespace window_driving
