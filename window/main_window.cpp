#include "program.h"

#include "banner_frame.h"
#include "own_class.h"
#include "relief.h"
#include "roster.h"

#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace classroom {

namespace {

// "宋体" where it is installed, else another Song-style face with Han glyphs,
// else 宋体's substitute. The installed face is named alone: given a list,
// the font database first searches substitutes for each missing name, a
// tenth of start-up's work, before it tries the next one.
const QString& song_family()
{
    static const QString family = [] {
        const QStringList faces{QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL SungtiL GB"),
                                QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& face : faces)
            if (installed.contains(face, Qt::CaseInsensitive))
                return face;
        return faces.first();
    }();
    return family;
}

QFont song(int points)
{
    QFont font;
    font.setFamilies({song_family()});
    font.setPointSize(points);
    return font;
}

void set_foreground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), colour);
    widget->setPalette(palette);
}

// The widgets' parent: the panel that holds the grid (see create_window).
QWidget* grid_panel()
{
    return window->findChild<QWidget*>(QStringLiteral("grid"), Qt::FindDirectChildrenOnly);
}

// Each widget at its natural size, centred in its cell.
void place(QWidget* widget, int row, int column, int column_span = 1)
{
    static_cast<QGridLayout*>(widget->parentWidget()->layout())
        ->addWidget(widget, row, column, 1, column_span, Qt::AlignCenter);
}

QLabel* add_label(const char* text, int points, const QColor& colour, int row, int column, int span = 1)
{
    auto* label = new QLabel(grid_panel());
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(text));
    label->setFont(song(points));
    set_foreground(label, colour);
    place(label, row, column, span);
    return label;
}

QPushButton* add_button(const char* text, void (*action)(), int row, int column)
{
    auto* button = new QPushButton(QString::fromUtf8(text), grid_panel());
    button->setFont(song(24));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, action);
    place(button, row, column);
    return button;
}

QLineEdit* add_field(int row, int column)
{
    auto* field = new QLineEdit(grid_panel());
    field->setMaxLength(std::numeric_limits<int>::max());
    place(field, row, column);
    return field;
}

// The radio buttons are reached through `color` alone: each carries its
// value, and the one whose value `color` holds is shown chosen.
constexpr const char* relief_property = "relief";

void show_chosen_relief()
{
    for (QRadioButton* button : window->findChildren<QRadioButton*>())
        button->setChecked(button->property(relief_property).toString() == color.value());
}

// Not auto-exclusive, so that Tab visits each of the six; pressing the
// chosen one again keeps it chosen and runs the action again.
QRadioButton* add_relief_button(const char* text, const char* value, int row)
{
    auto* button = new QRadioButton(QString::fromUtf8(text), grid_panel());
    button->setAutoExclusive(false);
    button->setFont(song(24));
    button->setProperty(relief_property, QString::fromLatin1(value));
    QObject::connect(button, &QRadioButton::clicked, [value] {
        color = QString::fromLatin1(value);
        show_chosen_relief();
        colorChecked();
    });
    place(button, row, 4);
    return button;
}

// Shows a new value of `star` in the lucky-star field.
QPropertyNotifier star_shown;

void tie_star_to(QLineEdit* field)
{
    QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) { star = text; });
    star_shown = star.addNotifier([field = QPointer<QLineEdit>(field)] {
        if (field && field->text() != star.value())
            field->setText(star.value());
    });
}

// Once the window is gone, no name refers to it or to one of its widgets.
void forget_widgets()
{
    window = nullptr;
    label1 = label2 = label3 = label4 = nullptr;
    entrycd1 = entrycd2 = nullptr;
    anniu1 = anniu2 = anniu3 = anniu4 = nullptr;
}

void create_window()
{
    window = new QWidget;
    QObject::connect(window, &QObject::destroyed, forget_widgets);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("成长记录"));
    window->resize(1024, 600);
    // The grid lives on a panel of its own in the window's top-left corner,
    // always at the grid's natural size: every widget keeps the size its
    // text needs (a long total in the result label, a school's long name),
    // a window too small for the grid cuts it off at its edge rather than
    // squeezing a widget, and neither the window's size nor the grid's
    // growth changes the other.
    auto* panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("grid"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

// A class's banner (a school name made when longer ones were taken, or the
// class's own long name) can need more than the starting width: its window
// starts as wide as the grid, as far as the screen allows, so that
// "成长看得见" is not cut off.
void fit_the_school()
{
    const int wanted = grid_panel()->sizeHint().width();
    if (wanted > window->width())
        window->resize(std::max(window->width(), std::min(wanted, window->screen()->availableGeometry().width())),
                       window->height());
}

} // namespace

void build_roster_and_table()
{
    mingdan = own_class ? own_class->roster_text : scores::join_roster();
    cqmd = scores::cut_roster(mingdan);
    lesson = scores::Lesson();
    chengji = scores::initial_table(cqmd);
}

void build_main_window()
{
    create_window();

    const std::string banner = own_class ? banner_name(*own_class) : std::string(scores::school);
    label1 = add_label((banner + " 天天进步").c_str(), 24, Qt::blue, 0, 0, 4);
    prepare_banner_palette(label1);
    draw_banner_frame_quickly(label1);
    set_relief(label1, QStringLiteral("raised"));

    color = QString();
    set_foreground(add_relief_button("高", "raised", 3), Qt::blue);
    add_relief_button("平", "flat", 4);
    add_relief_button("groove", "groove", 5);
    add_relief_button("ridge", "ridge", 6);
    add_relief_button("石头", "solid", 7);
    add_relief_button("sunken", "sunken", 8);

    label2 = add_label("幸运星", 36, Qt::red, 1, 0);
    label3 = add_label("奖励分值", 36, Qt::red, 2, 0);
    label4 = add_label(" ", 36, Qt::red, 5, 0);

    star = QString();
    entrycd1 = add_field(1, 1);
    tie_star_to(entrycd1);
    entrycd2 = add_field(2, 1);

    anniu1 = add_button("开", xingyunchoujian, 3, 1);
    anniu2 = add_button("记录", jiafen, 3, 0);
    anniu3 = add_button("关闭", save, 3, 2);
    anniu4 = add_button("成长看得见", zongcj, 0, 5);

    if (own_class)
        fit_the_school();

    // Activating a window would focus its first widget; the program sets no
    // focus, so the window itself holds it and the first Tab reaches "高".
    window->setFocus();
}

} // namespace classroom
