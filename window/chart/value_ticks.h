#pragma once

#include <QList>
#include <QString>

namespace classroom {

// A mark on the score axis: where it stands and what it reads.
struct Tick {
    double value = 0;
    QString text;

    bool operator==(const Tick&) const = default;
};

// The marks for scores from `low` to `high`, at most about `most` of them:
// a whole-number step of 1, 2 or 5 times a power of ten, never below 1,
// each read as a whole number, digit for digit.
QList<Tick> whole_ticks(double low, double high, int most);

// The range from `low` to `high` rounded out to the marks of a step that
// gives it about four: room above the highest point and below the lowest.
struct ScoreRange {
    double low = 0;
    double high = 0;
};
ScoreRange rounded_out(double low, double high);

} // namespace classroom
