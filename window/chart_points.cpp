#include "chart_points.h"

#include "own_class.h"

#include "listing.h"
#include "name_text.h"
#include "program.h"
#include "roster.h"

#include <algorithm>

namespace classroom {

namespace {

// Scores beyond this are drawn at it, so that the value axis stays finite;
// the hover text and an export still give the exact score.
constexpr double drawn_bound = 1e300;

double drawn_value(const mpz_class& score)
{
    if (mpz_sizeinbase(score.get_mpz_t(), 2) > 1000)
        return score < 0 ? -drawn_bound : drawn_bound;
    return std::clamp(score.get_d(), -drawn_bound, drawn_bound);
}

} // namespace

QList<ChartPoint> chart_points()
{
    QList<ChartPoint> points;
    points.reserve(qsizetype(chengji.size()));
    for (const auto& e : chengji)
        points.append({to_qstring(e.name), QString::fromStdString(scores::decimal_form(e.score)),
                       drawn_value(e.score)});
    return points;
}

TableHeading table_heading()
{
    if (own_class)
        return {QString::fromStdString(own_class->school), own_class->name};
    return {QString::fromUtf8(scores::school), QStringLiteral(CHENGZHANG_CLASS)};
}

} // namespace classroom
