#pragma once

#include "history_view.h"

#include <QAbstractTableModel>

namespace classroom {

// The awards of the "明细" table, one a row as given (newest first):
// 日期, 时间, 姓名, 分数, 加分后总分 and a remark for an award that is not in
// the scores, whose row is greyed. Texts are made as rows are shown, so
// that a term of awards costs no more than the awards themselves.
class AwardsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void set_awards(QList<history::LessonAward> awards, const QDate& today);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString text(const history::LessonAward& award, int column) const;

    QList<history::LessonAward> awards_;
    QDate today_;
};

// "（不要了）", "（未保存）", or nothing for an award in the scores.
QString state_remark(history::AwardState state);

} // namespace classroom
