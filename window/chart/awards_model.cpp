/*
 * Serves the award history to a table view as six fixed columns, making each cell's text only when
 * the view asks for it. set_awards replaces the whole list inside a model reset and stores today's
 * date, which the day column compares against. data chooses text, a grey colour for awards not
 * counted in the scores, or alignment by role, and headerData gives the column titles.
 */
#include "awards_model.h"

#include "chart_colors.h"
#include "growth_lines.h"
#include "score_text.h"

#include <QColor>

namespace classroom {

namespace {

enum Column { day_column, time_column, name_column, points_column, total_column, remark_column, columns };

// The grey used for every row whose state is not counted.
const QColor aside_color{0x99, 0x99, 0x99};

// The year only where it is not this one's.
QString day_text(const QDate& day, const QDate& today)
{
    const QString short_day = short_date(day);
    // The year is compared with today's year, so an award from another year gets "<year>年" in
    // front of its short date, and one from this year shows only the short date.
    return day.year() == today.year() ? short_day : QStringLiteral("%1年").arg(day.year()) + short_day;
}

} // namespace

QString state_remark(history::AwardState state)
{
    // counted leaves the switch and falls to the empty text at the end, as does any value outside
    // the three cases.
    switch (state) {
    case history::AwardState::set_aside:
        return QStringLiteral("（不要了）");
    case history::AwardState::unsaved:
        return QStringLiteral("（未保存）");
    case history::AwardState::counted:
        break;
    }
    return QString();
}

void AwardsModel::set_awards(QList<history::LessonAward> awards, const QDate& today)
{
    // The reset around the swap makes attached views drop and re-ask for every row, since any row
    // may have changed.
    beginResetModel();
    awards_ = std::move(awards);
    today_ = today;
    endResetModel();
}

int AwardsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, so no cell ever has children.
    return parent.isValid() ? 0 : int(awards_.size());
}

int AwardsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

QString AwardsModel::text(const history::LessonAward& award, int column) const
{
    switch (column) {
    case day_column:
        return day_text(award.award.moment.local().date(), today_);
    case time_column:
        return award.award.moment.local().time().toString(QStringLiteral("HH:mm"));
    case name_column:
        return award.award.name;
    case points_column:
        return signed_points(award.award.points);
    case total_column:
        return shown_score(award.award.total);
    case remark_column:
        return state_remark(award.state);
    default:
        return QString();
    }
}

QVariant AwardsModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a row past the list gives an empty variant for every role.
    if (!index.isValid() || index.row() >= awards_.size())
        return {};
    const history::LessonAward& award = awards_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return text(award, index.column());
    case Qt::ForegroundRole:
        // An empty variant leaves counted rows in the view's own text colour; only set-aside and
        // unsaved awards are greyed.
        return award.state == history::AwardState::counted ? QVariant() : QVariant(aside_color);
    case Qt::TextAlignmentRole:
        // Points and totals are right-aligned so that their digits line up; every other column is
        // left-aligned.
        return index.column() == points_column || index.column() == total_column
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant AwardsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList titles = {QStringLiteral("日期"),  QStringLiteral("时间"),       QStringLiteral("姓名"),
                                       QStringLiteral("分数"),  QStringLiteral("加分后总分"), QStringLiteral("备注")};
    // Other roles, vertical headers and out-of-range sections go to the base class's answer.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= titles.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles[section];
}

} // namespace classroom
