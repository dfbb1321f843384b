/*
 * Builds the 明细 page as a stack that shows either a plain note or the content: the filters, an
 * awards table on AwardsModel, a sums table and a damaged-lines label. show_history keeps the
 * history, picks the page, refills the student box and the note, and then calls show_awards. A
 * change in either box calls show_awards again. That filters by period, filters by student for the
 * awards table only, and passes the period's awards to show_sums.
 */
#include "details_view.h"

#include "awards_model.h"
#include "calm_note.h"
#include "chart_colors.h"
#include "chart_font.h"
#include "damaged_note.h"
#include "decimal_order.h"
#include "label_fit.h"
#include "score_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace classroom {

namespace {

// As large as the chart writes its names, for the back row.
constexpr int table_size = 22;
// Pixel sizes of the filters and of the damaged note, and the height added to each table row
// beyond its font's height.
constexpr int filter_size = 20;
constexpr int note_size = 18;
constexpr int row_air = 10;

// This is the first entry of the student box, at index 0, and show_awards takes that index as no
// filter.
const QString all_students = QStringLiteral("全部学生");

// A sum ordered by its value, not by its text.
class SumItem : public QTableWidgetItem {
public:
    // Shows the score as shown_score writes it, but keeps the raw decimal for sorting.
    explicit SumItem(const QString& sum) : QTableWidgetItem(shown_score(sum)), sum_(sum)
    {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        const auto* sum = dynamic_cast<const SumItem*>(&other);
        // Against any item that is not a SumItem, the default text comparison is used.
        return sum ? decimal_less(sum_, sum->sum_) : QTableWidgetItem::operator<(other);
    }

private:
    QString sum_;
};

// Every name once, in the order the history first names it.
QStringList names_of(const history::History& history)
{
    QStringList names;
    // Names from the starting totals come first, then award names in award order.
    for (const history::StartTotal& total : history.first_totals)
        names << total.first;
    for (const history::LessonAward& award : history.awards)
        names << award.award.name;
    // removeDuplicates keeps the first occurrence, so each name stays where it first appears.
    names.removeDuplicates();
    return names;
}

void fit_rows(QTableView* table)
{
    table->setFont(sized(chart_font(QFont::Normal), table_size));
    table->horizontalHeader()->setFont(sized(chart_font(QFont::Bold), table_size));
    table->verticalHeader()->hide();
    // The row height is taken from the 22-pixel font set just above plus row_air, so that setFont
    // has to come first.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + row_air);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    // Air between the columns, read from afar.
    table->setStyleSheet(QStringLiteral("QTableView::item { padding: 0 10px; } "
                                        "QHeaderView::section { padding: 0 10px; }"));
}

} // namespace

DetailsView::DetailsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("details"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);
    note_ = calm_note(pages_);
    content_ = new QWidget(pages_);
    auto* column = new QVBoxLayout(content_);
    column->addWidget(filters());
    auto* tables = new QHBoxLayout;
    tables->addWidget(awards_table(), 3);
    tables->addWidget(sums_table(), 1);
    column->addLayout(tables, 1);
    damaged_ = new QLabel(content_);
    damaged_->setObjectName(QStringLiteral("damaged_note"));
    damaged_->setTextFormat(Qt::PlainText);
    damaged_->setWordWrap(true);
    damaged_->setFont(sized(chart_font(QFont::Normal), note_size));
    column->addWidget(damaged_);
    // The note is added first, so it is the page shown until show_history picks one.
    pages_->addWidget(note_);
    pages_->addWidget(content_);
}

QWidget* DetailsView::filters()
{
    auto* row = new QWidget(content_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QFont font = sized(chart_font(QFont::Normal), filter_size);
    student_ = new QComboBox(row);
    student_->setObjectName(QStringLiteral("student"));
    period_ = new QComboBox(row);
    period_->setObjectName(QStringLiteral("period"));
    const std::pair<const char*, history::Period> periods[] = {
        {"今天", history::Period::today},         {"本周", history::Period::this_week},
        {"本月", history::Period::this_month},    {"本学期", history::Period::this_term},
        {"全部", history::Period::all}};
    for (const auto& [words, period] : periods)
        period_->addItem(QString::fromUtf8(words), int(period));
    // The box starts on 全部, its last entry.
    period_->setCurrentIndex(period_->count() - 1);
    for (const auto& [words, box] : {std::pair{"学生：", student_}, std::pair{"时间：", period_}}) {
        auto* label = new QLabel(QString::fromUtf8(words), row);
        label->setFont(font);
        label->setBuddy(box);
        box->setFont(font);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        layout->addWidget(label);
        layout->addWidget(box);
        layout->addSpacing(filter_size);
    }
    layout->addStretch(1);
    // Both boxes refresh the tables; show_history blocks the student box while refilling it.
    connect(student_, &QComboBox::currentIndexChanged, this, &DetailsView::show_awards);
    connect(period_, &QComboBox::currentIndexChanged, this, &DetailsView::show_awards);
    return row;
}

QTableView* DetailsView::awards_table()
{
    auto* table = new QTableView(content_);
    table->setObjectName(QStringLiteral("awards"));
    model_ = new AwardsModel(table);
    table->setModel(model_);
    fit_rows(table);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidget* DetailsView::sums_table()
{
    sums_ = new QTableWidget(0, 2, content_);
    sums_->setObjectName(QStringLiteral("sums"));
    sums_->setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("合计")});
    fit_rows(sums_);
    sums_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    sums_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    sums_->horizontalHeader()->setSortIndicatorShown(true);
    // The first sort is by sum, highest first; show_sums reads this indicator back each time.
    sums_->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    return sums_;
}

void DetailsView::show_history(const history::History& history, const QString& failure)
{
    history_ = history;
    // A failure shows the note even when awards were read; with no failure, no awards means the
    // no-records note.
    const bool empty = history_.awards.isEmpty() || !failure.isEmpty();
    note_->setText(failure.isEmpty() ? no_records_words : failure);
    pages_->setCurrentWidget(empty ? static_cast<QWidget*>(note_) : content_);
    // Without the blocker, clear and each addItem could call show_awards; instead it is called
    // once at the end.
    const QSignalBlocker quiet(student_);
    student_->clear();
    student_->addItem(all_students);
    // Refilling resets the choice to 全部学生, since the first item added to an empty box becomes
    // current.
    student_->addItems(names_of(history_));
    const QString note = damaged_note(history_.damaged);
    damaged_->setText(note);
    // The label is hidden when nothing was skipped, so it takes no room.
    damaged_->setVisible(!note.isEmpty());
    show_awards();
}

QWidget* DetailsView::picture() const
{
    return pages_->currentWidget();
}

// The period's awards of the student chosen; the sums of all students.
void DetailsView::show_awards()
{
    // The period is the int stored as each item's data.
    const auto period = history::Period(period_->currentData().toInt());
    const QDate today = QDate::currentDate();
    const QList<history::LessonAward> in_period = history::awards_in(history_, period, today);
    QList<history::LessonAward> shown;
    // Index 0 is 全部学生 and -1 is an empty box; both show every award of the period.
    if (student_->currentIndex() <= 0) {
        shown = in_period;
    } else {
        // The filter matches the shown text exactly against each award's name.
        const QString name = student_->currentText();
        for (const history::LessonAward& award : in_period)
            if (award.award.name == name)
                shown.append(award);
    }
    model_->set_awards(std::move(shown), today);
    // The sums take the whole period and not the student filter, so every student's total stays
    // listed.
    show_sums(in_period);
}

// Highest first at first; a click on a header sorts by that column.
void DetailsView::show_sums(const QList<history::LessonAward>& awards)
{
    // The column and order come from the header, so a sort chosen by a click survives a refresh.
    const int column = sums_->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = sums_->horizontalHeader()->sortIndicatorOrder();
    // Sorting stays off while the rows are filled, because with it on the table moves rows as
    // items are set, and later setItem calls would land in moved rows.
    sums_->setSortingEnabled(false);
    const QList<history::PeriodSum> sums = history::sums_in(awards);
    sums_->setRowCount(int(sums.size()));
    for (int i = 0; i < sums.size(); ++i) {
        sums_->setItem(i, 0, new QTableWidgetItem(sums[i].name));
        sums_->setItem(i, 1, new SumItem(sums[i].sum));
    }
    sums_->setSortingEnabled(true);
    sums_->sortItems(column, order);
}

} // namespace classroom
