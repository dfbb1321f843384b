#pragma once

#include "history_view.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QStackedWidget;
class QTableView;
class QTableWidget;

namespace classroom {

class AwardsModel;

// "明细": the awards newest first, for one student or all and for 今天,
// 本周, 本月, 本学期 or 全部; beside them each student's sum for the
// period, sorted by that sum at a click on its header; under them the
// lines of the history that were damaged and skipped.
class DetailsView : public QWidget {
    Q_OBJECT

public:
    explicit DetailsView(QWidget* parent = nullptr);

    // The awards of `history`; or the note that there are none yet, or
    // `failure` where the history could not be read.
    void show_history(const history::History& history, const QString& failure = {});
    // What 打印… and 保存图片… take: the table with its filters and sums,
    // or the note in its place.
    QWidget* picture() const;

private:
    QWidget* filters();
    QTableView* awards_table();
    QTableWidget* sums_table();
    void show_awards();
    void show_sums(const QList<history::LessonAward>& awards);

    history::History history_;
    QStackedWidget* pages_ = nullptr;
    QLabel* note_ = nullptr;
    QWidget* content_ = nullptr;
    QComboBox* student_ = nullptr;
    QComboBox* period_ = nullptr;
    AwardsModel* model_ = nullptr;
    QTableWidget* sums_ = nullptr;
    QLabel* damaged_ = nullptr;
};

} // namespace classroom
