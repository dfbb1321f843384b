#include "value_ticks.h"

#include "score_text.h"

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

// A step of `factor` times ten to the `power`, kept apart so that the marks
// can be written without rounding the power of ten.
struct Step {
    double factor = 1;
    int power = 0;

    double size() const { return factor * std::pow(10.0, power); }
};

Step step_for(double raw)
{
    if (!(raw > 1))
        return {};
    Step step{1, int(std::floor(std::log10(raw)))};
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step.factor = factor;
        if (step.size() >= raw)
            break;
    }
    if (step.factor == 10)
        step = {1, step.power + 1};
    return step;
}

// `multiple` steps: its digits and the step's zeros.
QString tick_text(double multiple, const Step& step)
{
    if (multiple == 0)
        return QStringLiteral("0");
    return shown_score(QString::asprintf("%.0f", multiple) + QString(step.power, QLatin1Char('0')));
}

} // namespace

ScoreRange rounded_out(double low, double high)
{
    if (!(high > low) || !std::isfinite(high - low))
        return {low, high};
    const double size = step_for((high - low) / 4).size();
    return {std::floor(low / size) * size, std::ceil(high / size) * size};
}

QList<Tick> whole_ticks(double low, double high, int most)
{
    if (!(high > low) || !std::isfinite(high - low) || most < 1)
        return {};
    const Step step = step_for((high - low) / most);
    const double size = step.size();
    const double first = std::ceil(low / size);
    const double last = std::floor(high / size);
    QList<Tick> ticks;
    for (double c = first; c <= last && ticks.size() <= most + 1; ++c) {
        const double multiple = c * step.factor;
        ticks.append({multiple * std::pow(10.0, step.power), tick_text(multiple, step)});
    }
    return ticks;
}

} // namespace classroom
