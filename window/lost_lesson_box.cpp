/*
 * Builds the window-modal box that offers lost lessons' points back. lost_lesson_words writes the
 * summary lines and the choices, and award_list fills a read-only three-column table with every
 * award. make_lost_lesson_box places both above two buttons that finish the box as accepted or as
 * set_aside_chosen.
 */
#include "lost_lesson_box.h"

#include "failure_words.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace classroom {

namespace {

QString day_of(const history::Moment& m)
{
    return m.local().toString(QStringLiteral("M月d日"));
}

QString time_of(const history::Moment& m)
{
    return m.local().toString(QStringLiteral("HH:mm"));
}

// Every award that comes back with `lesson`, its own and those it had
// taken back before it was lost itself.
QList<history::Award> awards_of(const history::LostLesson& lesson)
{
    QList<history::Award> awards;
    // Awards the lesson had taken back come first, so the table lists them before the lesson's
    // own.
    for (const history::RecordFile& taken : lesson.taken)
        awards += taken.awards;
    awards += lesson.record.awards;
    return awards;
}

// "12月17日 09:31–10:15，12 次加分": from its start (or the earliest award
// that comes back with it, one it had taken back) to the latest.
QString lesson_line(const history::LostLesson& lesson)
{
    const QList<history::Award> awards = awards_of(lesson);
    // Both ends start at the lesson's start, so a lesson with no awards shows one time twice, e.g.
    // "09:31–09:31，0 次加分".
    history::Moment from = lesson.record.header.started;
    history::Moment to = from;
    for (const history::Award& award : awards) {
        if (award.moment.utc_msecs < from.utc_msecs)
            from = award.moment;
        if (award.moment.utc_msecs > to.utc_msecs)
            to = award.moment;
    }
    QString when = day_of(from) + QLatin1Char(' ') + time_of(from) + QStringLiteral("–");
    // The end repeats its day only when the lesson crossed midnight, e.g. "12月17日 23:50–12月18日
    // 00:10".
    if (day_of(to) != day_of(from))
        when += day_of(to) + QLatin1Char(' ');
    return when + time_of(to) + QStringLiteral("，%1 次加分").arg(awards.size());
}

QString points_text(const QString& points)
{
    // Negative points already carry their sign; others get "+", so "3" shows as "+3".
    return points.startsWith(QLatin1Char('-')) ? points : QLatin1Char('+') + points;
}

QTableWidget* award_list(const QList<history::LostLesson>& lost)
{
    auto* table = new QTableWidget;
    table->setObjectName(QStringLiteral("awards"));
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("分数"), QStringLiteral("时间")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (const history::LostLesson& lesson : lost) {
        for (const history::Award& award : awards_of(lesson)) {
            const int row = table->rowCount();
            table->insertRow(row);
            auto* name = new QTableWidgetItem(shortened_text(award.name));
            // The cell holds at most 20 characters; the tooltip shows up to 200 characters of the
            // raw name.
            name->setToolTip(award.name.left(200));
            table->setItem(row, 0, name);
            table->setItem(row, 1, new QTableWidgetItem(shortened_text(points_text(award.points))));
            table->setItem(row, 2, new QTableWidgetItem(day_of(award.moment) + QLatin1Char(' ') + time_of(award.moment)));
        }
    }
    return table;
}

} // namespace

QString lost_lesson_words(const QList<history::LostLesson>& lost)
{
    QString words = QStringLiteral("有上课时加的分数没有保存到成绩里：\n");
    bool maybe_saved = false;
    for (const history::LostLesson& lesson : lost) {
        words += QStringLiteral("· ") + lesson_line(lesson) + QLatin1Char('\n');
        // The warning appears when any one lesson may already have been saved.
        maybe_saved = maybe_saved || lesson.maybe_saved;
    }
    words += QStringLiteral("\n窗口是直接关掉的，或者电脑突然断电了。");
    if (maybe_saved)
        words += QStringLiteral("\n\n请注意：成绩里可能已经有这些分数了，程序没能确认那次保存是否完成。"
                                "如果已经有了，再加回去会多加一次。请先看看现在的分数再决定。");
    words += QStringLiteral("\n\n“加回去”：这些分数加到现在的成绩里，按“关闭”时一起保存。\n"
                            "“不要了”：不加，以后也不再问；记录还留在成长记录里。");
    return words;
}

QDialog* make_lost_lesson_box(const QList<history::LostLesson>& lost, QWidget* parent)
{
    auto* box = new QDialog(parent);
    box->setObjectName(QStringLiteral("lost_lesson_box"));
    // Read at the teacher's desk or on the projector: larger than the
    // toolkit's small default.
    QFont font = box->font();
    // Scales the font by 1.4 with a floor of 14 points: 9 gives 14 and 12 gives 16.8. pointSizeF
    // is -1 for a font given in pixels, which also yields 14.
    font.setPointSizeF(std::max(font.pointSizeF() * 1.4, 14.0));
    box->setFont(font);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("上次没有保存的分数"));
    box->setWindowModality(Qt::WindowModal);

    auto* words = new QLabel(lost_lesson_words(lost));
    words->setObjectName(QStringLiteral("words"));
    words->setTextFormat(Qt::PlainText);
    words->setWordWrap(true);

    auto* buttons = new QDialogButtonBox;
    QPushButton* take_back = buttons->addButton(QStringLiteral("加回去"), QDialogButtonBox::AcceptRole);
    QPushButton* set_aside = buttons->addButton(QStringLiteral("不要了"), QDialogButtonBox::DestructiveRole);
    take_back->setObjectName(QStringLiteral("take_back"));
    set_aside->setObjectName(QStringLiteral("set_aside"));
    take_back->setDefault(true);
    take_back->setAutoDefault(true);
    set_aside->setAutoDefault(false);
    QObject::connect(take_back, &QPushButton::clicked, box, &QDialog::accept);
    // A third result code lets the finished handler tell "不要了" apart from Escape or the X, which
    // reject and decide nothing.
    QObject::connect(set_aside, &QPushButton::clicked, box, [box] { box->done(set_aside_chosen); });

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(words);
    QTableWidget* awards = award_list(lost);
    layout->addWidget(awards, 1);
    // Measured in the box's own, larger font.
    awards->resizeColumnToContents(1);
    awards->resizeColumnToContents(2);
    layout->addWidget(buttons);
    take_back->setFocus();
    // The box opens at no less than 720×560, growing beyond that if its contents need more.
    box->resize(box->sizeHint().expandedTo(QSize(720, 560)));
    return box;
}

} // namespace classroom
