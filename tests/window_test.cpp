// The main window under the offscreen platform: widgets, layout, focus and
// the actions, driven through QTest events.
#include "capture.h"
#include "listing.h"
#include "name_text.h"
#include "own_mounts.h"
#include "program.h"
#include "window_fixture.h"
#include "score_file.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/mount.h>
#include <unistd.h>

using namespace classroom;

namespace {

// The face the toolkit itself picks when given the whole list of Song-style
// names: the window must show the same one.
QFont song_by_toolkit(int points)
{
    // QFontInfo reports the face actually chosen from this list on this machine. Comparing those
    // families checks that the window draws the same face, whichever of these fonts are installed.
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL SungtiL GB"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC")});
    font.setPointSize(points);
    return font;
}

// The panel in the window's corner that holds the grid and every widget.
QWidget* panel()
{
    // Looks only among the window's own children for the widget whose object name is "grid".
    return window->findChild<QWidget*>(QStringLiteral("grid"), Qt::FindDirectChildrenOnly);
}

QGridLayout* grid()
{
    // The cast takes the panel's layout to be a QGridLayout, as the cell checks below need.
    return static_cast<QGridLayout*>(panel()->layout());
}

// Lists the rectangles of every widget in the window in findChildren order. Two lists are equal
// only when no widget has moved or changed size.
QList<QRect> geometries()
{
    QList<QRect> all;
    for (QWidget* w : window->findChildren<QWidget*>())
        all << w->geometry();
    return all;
}

// The tests index these by position, r[0] to r[5], in the order that creation_order checks.
QList<QRadioButton*> relief_buttons()
{
    return window->findChildren<QRadioButton*>();
}

// Returns null when no relief button has this text.
QRadioButton* relief_button(const QString& text)
{
    for (QRadioButton* b : relief_buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Maps the program's widget names to its widgets. Any other key is taken as a relief button's
// text, so the data rows can name those buttons by what they show.
QWidget* widget_named(const QString& key)
{
    const QMap<QString, QWidget*> named = {
        {"label1", label1}, {"label2", label2}, {"label3", label3}, {"label4", label4},
        {"entrycd1", entrycd1}, {"entrycd2", entrycd2},
        {"anniu1", anniu1}, {"anniu2", anniu2}, {"anniu3", anniu3}, {"anniu4", anniu4},
    };
    return named.contains(key) ? named[key] : relief_button(key);
}

// The colour that the widget's palette gives its foreground role, which is the colour its text is
// drawn in.
QColor foreground(const QWidget* w)
{
    return w->palette().color(w->foregroundRole());
}

} // namespace

// init and cleanup run around each test, so every test gets a new window, roster and table in a
// new temporary folder.
class WindowTest : public QObject, protected WindowFixture {
    Q_OBJECT

private:
    void press(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

private slots:
    // QVERIFY fails this test alone when the window cannot be opened or never becomes exposed.
    void init() { QVERIFY(open_fresh_window()); }
    void cleanup() { close_window(); }

    // points 0 stands for "the application's default font". span is the column span; the row span
    // is always expected to be 1.
    void widgets_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("span");
        // The application palette's text colour is expected for every widget that is not coloured.
        const QColor standard = QApplication::palette().color(QPalette::WindowText);
        QTest::newRow("label1") << QStringLiteral("label1") << "Vorlanth 天天进步" << 24 << QColor(Qt::blue) << 0 << 0 << 4;
        QTest::newRow("高") << QStringLiteral("高") << "高" << 24 << QColor(Qt::blue) << 3 << 4 << 1;
        QTest::newRow("平") << QStringLiteral("平") << "平" << 24 << standard << 4 << 4 << 1;
        QTest::newRow("groove") << QStringLiteral("groove") << "groove" << 24 << standard << 5 << 4 << 1;
        QTest::newRow("ridge") << QStringLiteral("ridge") << "ridge" << 24 << standard << 6 << 4 << 1;
        QTest::newRow("石头") << QStringLiteral("石头") << "石头" << 24 << standard << 7 << 4 << 1;
        QTest::newRow("sunken") << QStringLiteral("sunken") << "sunken" << 24 << standard << 8 << 4 << 1;
        QTest::newRow("label2") << QStringLiteral("label2") << "幸运星" << 36 << QColor(Qt::red) << 1 << 0 << 1;
        QTest::newRow("label3") << QStringLiteral("label3") << "奖励分值" << 36 << QColor(Qt::red) << 2 << 0 << 1;
        QTest::newRow("label4") << QStringLiteral("label4") << " " << 36 << QColor(Qt::red) << 5 << 0 << 1;
        QTest::newRow("entrycd1") << QStringLiteral("entrycd1") << "" << 0 << standard << 1 << 1 << 1;
        QTest::newRow("entrycd2") << QStringLiteral("entrycd2") << "" << 0 << standard << 2 << 1 << 1;
        QTest::newRow("anniu1") << QStringLiteral("anniu1") << "开" << 24 << standard << 3 << 1 << 1;
        QTest::newRow("anniu2") << QStringLiteral("anniu2") << "记录" << 24 << standard << 3 << 0 << 1;
        QTest::newRow("anniu3") << QStringLiteral("anniu3") << "关闭" << 24 << standard << 3 << 2 << 1;
        QTest::newRow("anniu4") << QStringLiteral("anniu4") << "成长看得见" << 24 << standard << 0 << 5 << 1;
    }

    // Each widget's text, font, colour and cell, and the order of creation.
    void widgets()
    {
        QFETCH(QString, key);
        QWidget* widget = widget_named(key);
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(QColor, colour);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, span);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), panel());
        // Labels must also be plain text, so that a name such as "<b>x</b>" is shown as typed.
        if (auto* l = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(l->text(), text);
            QCOMPARE(l->textFormat(), Qt::PlainText);
        } else if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
            QCOMPARE(b->text(), text);
        } else {
            QCOMPARE(qobject_cast<QLineEdit*>(widget)->text(), text);
        }
        // A sized widget must use the face the toolkit resolves from the list and the exact point
        // size. The entry fields must keep the application font unchanged.
        if (points) {
            QCOMPARE(QFontInfo(widget->font()).family(), QFontInfo(song_by_toolkit(points)).family());
            QCOMPARE(widget->font().pointSize(), points);
        } else {
            QCOMPARE(widget->font(), QApplication::font());
        }
        QCOMPARE(foreground(widget), colour);
        int r, c, rs, cs;
        // getItemPosition reads the widget's own cell, and the comparison checks row, column, a
        // row span of 1 and the expected column span together.
        grid()->getItemPosition(grid()->indexOf(widget), &r, &c, &rs, &cs);
        QCOMPARE(QList<int>({r, c, rs, cs}), QList<int>({row, column, 1, span}));
        QCOMPARE(grid()->itemAt(grid()->indexOf(widget))->alignment(), Qt::AlignCenter);
    }

    // QObject::children keeps the order in which children were added, so this list is the panel's
    // order of creation. The six relief buttons come straight after label1. Title and starting
    // size are checked here too.
    void creation_order()
    {
        QList<QWidget*> created;
        QCOMPARE(panel()->parentWidget(), window);
        for (QObject* o : panel()->children())
            if (o->isWidgetType())
                created << static_cast<QWidget*>(o);
        const auto r = relief_buttons();
        QCOMPARE(created, (QList<QWidget*>{label1, r[0], r[1], r[2], r[3], r[4], r[5], label2, label3, label4,
                                           entrycd1, entrycd2, anniu1, anniu2, anniu3, anniu4}));
        QCOMPARE(window->windowTitle(), QStringLiteral("成长记录"));
        QCOMPARE(window->size(), QSize(1024, 600));
    }

    // Before any action, star and color are empty, no relief is chosen and label4 holds a single
    // space. The banner is a raised panel with a 60-pixel frame on a filled white background.
    void starting_state()
    {
        QCOMPARE(star.value(), QString());
        QCOMPARE(color.value(), QString());
        QCOMPARE(label4->text(), QStringLiteral(" "));
        for (QRadioButton* b : relief_buttons())
            QVERIFY(!b->isChecked());
        QCOMPARE(label1->frameShape(), QFrame::Panel);
        QCOMPARE(label1->frameShadow(), QFrame::Raised);
        QCOMPARE(label1->frameWidth(), 60);
        QCOMPARE(label1->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(label1->autoFillBackground());
    }

    // Larger or smaller, the window moves and squeezes nothing: a window too
    // small for the grid cuts it off at its edge.
    void grid_stays_in_the_corner_data()
    {
        // Covers a window larger both ways, only lower, only narrower, and smaller than the grid
        // both ways.
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(1600, 1000);
        QTest::newRow("lower") << QSize(1024, 460);
        QTest::newRow("narrower") << QSize(600, 600);
        QTest::newRow("small") << QSize(400, 300);
    }

    // A resize must leave every widget's rectangle as it was: the panel stays at the top-left
    // corner, and each widget keeps its size hint. The short wait lets the resize and layout
    // events run first.
    void grid_stays_in_the_corner()
    {
        QFETCH(QSize, size);
        QCOMPARE(label1->geometry().topLeft(), QPoint(0, 0));
        const QList<QRect> before = geometries();
        window->resize(size);
        QTest::qWait(20);
        QCOMPARE(geometries(), before);
        QCOMPARE(panel()->pos(), QPoint(0, 0));
        for (QWidget* w : panel()->findChildren<QWidget*>())
            QCOMPARE(w->size(), w->sizeHint());
        // Row 4 holds "平" alone, between the buttons and the result label.
        QCOMPARE(grid()->cellRect(4, 0).height(), relief_button("平")->sizeHint().height());
        // QRect::bottom() is top plus height minus one, so row 5 beginning exactly one pixel lower
        // means there is no gap between rows 4 and 5.
        QCOMPARE(grid()->cellRect(5, 0).top(), grid()->cellRect(4, 0).bottom() + 1);
    }

    // A total wider than the window's room beside the other columns: the
    // result label takes the width its text needs, the columns to its right
    // move over, and the window keeps its size.
    void a_long_result_keeps_its_width()
    {
        // A three-character name followed by sixty nines, far wider than half the window.
        const QString total = QStringLiteral("董一鸣") + QString(60, u'9');
        label4->setText(total);
        QTest::qWait(20);
        // The label is sized to its text even though that is more than half the window.
        QCOMPARE(label4->width(), label4->sizeHint().width());
        QVERIFY(label4->width() > window->width() / 2);
        QCOMPARE(window->size(), QSize(1024, 600));
        for (QWidget* w : panel()->findChildren<QWidget*>())
            QCOMPARE(w->size(), w->sizeHint());
        // The draw button stays centred in its cell, row 3 column 1. For example, a 200-pixel cell
        // and an 80-pixel button put it 60 pixels in. It also lies right of label4, so column 1
        // moved over instead of overlapping.
        QCOMPARE(anniu1->x(), grid()->cellRect(3, 1).x() + (grid()->cellRect(3, 1).width() - anniu1->width()) / 2);
        QVERIFY(anniu1->x() >= label4->geometry().right());
    }

    // After activation, nothing inside has focus. Tab then walks the six reliefs, the two fields
    // and the four buttons, and the thirteenth press wraps to the first relief.
    void focus_order()
    {
        QVERIFY(activate(window));
        QWidget* first = focused_in(window);
        QVERIFY2(first == nullptr || first == window, first ? first->metaObject()->className() : "");
        const auto r = relief_buttons();
        const QList<QWidget*> expected = {r[0], r[1], r[2], r[3], r[4], r[5], entrycd1, entrycd2,
                                          anniu1, anniu2, anniu3, anniu4, r[0]};
        for (QWidget* w : expected) {
            // The key goes to the focused widget, or to the window while nothing has focus.
            QTest::keyClick(focused_in(window) ? focused_in(window) : window, Qt::Key_Tab);
            QCOMPARE(focused_in(window), w);
        }
    }

    // Space must choose the focused relief and press the focused button, which fills star with a
    // drawn name. Return on the draw button and in the points field leaves the table at its
    // starting 42 names.
    void space_presses_the_focused_button()
    {
        QVERIFY(activate(window));
        QRadioButton* ridge = relief_button("ridge");
        ridge->setFocus();
        QTest::keyClick(ridge, Qt::Key_Space);
        QCOMPARE(color.value(), QStringLiteral("ridge"));
        anniu1->setFocus();
        QTest::keyClick(anniu1, Qt::Key_Space);
        QVERIFY(!star.value().isEmpty());
        QTest::keyClick(anniu1, Qt::Key_Return);
        QTest::keyClick(entrycd2, Qt::Key_Return);
        // The table starts with 42 names in these tests, as the other tests' counts also show.
        QCOMPARE(chengji.size(), 42u);
    }

    // Each relief gives the word stored in color, the banner frame's shape and shadow, and the
    // palette's light and dark colours that draw the frame's edges.
    void reliefs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("shadow");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        const QColor light(0xe6, 0xe6, 0xe6), dark(0x99, 0x99, 0x99), white(Qt::white), black(Qt::black);
        const int panel = QFrame::Panel, box = QFrame::Box, raised = QFrame::Raised, sunken = QFrame::Sunken;
        QTest::newRow("高") << "高" << "raised" << panel << raised << light << dark;
        QTest::newRow("平") << "平" << "flat" << panel << raised << white << white;
        QTest::newRow("groove") << "groove" << "groove" << box << sunken << light << dark;
        QTest::newRow("ridge") << "ridge" << "ridge" << box << raised << light << dark;
        QTest::newRow("石头") << "石头" << "solid" << panel << raised << black << black;
        QTest::newRow("sunken") << "sunken" << "sunken" << panel << sunken << light << dark;
    }

    void reliefs()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(int, shape);
        QFETCH(int, shadow);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        const QRect banner = label1->geometry();
        // Choosing sunken first means every row starts from another relief. Pressing twice shows
        // that choosing the current relief again changes nothing.
        press(relief_button("sunken"));
        for (int twice = 0; twice < 2; ++twice) {
            press(relief_button(text));
            QCOMPARE(color.value(), value);
            for (QRadioButton* b : relief_buttons())
                QCOMPARE(b->isChecked(), b->text() == text);
            QCOMPARE(int(label1->frameShape()), shape);
            QCOMPARE(int(label1->frameShadow()), shadow);
            QCOMPARE(label1->frameWidth(), 60);
            QCOMPARE(label1->geometry(), banner);
            QCOMPARE(foreground(label1), QColor(Qt::blue));
            QCOMPARE(label1->palette().color(QPalette::Light), light);
            QCOMPARE(label1->palette().color(QPalette::Dark), dark);
            // A Box frame is twice its line width wide, while a Panel frame is one line width
            // wide. For example, a Box with line width 30 and a Panel with line width 60 both give
            // the 60-pixel frame checked above.
            QCOMPARE(label1->lineWidth() * (shape == QFrame::Box ? 2 : 1), 60);
        }
    }

    // A draw replaces whatever was typed with a roster name and shows it in the name field. It
    // leaves the result label blank and the table's size unchanged.
    void draw_fills_the_lucky_star_field()
    {
        entrycd1->setText(QStringLiteral("typed"));
        press(anniu1);
        const scores::Name drawn = to_name(entrycd1->text());
        QCOMPARE(entrycd1->text(), star.value());
        QVERIFY(std::find(cqmd.begin(), cqmd.end(), drawn) != cqmd.end());
        QCOMPARE(label4->text(), QStringLiteral(" "));
        QCOMPARE(chengji.size(), 42u);
    }

    // A loaded table of other names changes nothing about the draw: only
    // roster names come up, and the table stays as it was.
    void draw_takes_the_roster_not_a_loaded_table()
    {
        // The loaded table holds one name from outside the roster and one from it. Across 200
        // draws, each name must come from cqmd, and the table must stay equal to what was loaded.
        scores::ScoreTable loaded;
        loaded.add_points(U"外来", 5);
        loaded.add_points(cqmd.front(), 1);
        chengji = loaded;
        for (int draw = 0; draw < 200; ++draw) {
            press(anniu1);
            const scores::Name drawn = to_name(star.value());
            QVERIFY2(std::find(cqmd.begin(), cqmd.end(), drawn) != cqmd.end(), qPrintable(star.value()));
        }
        QVERIFY(chengji == loaded);
    }

    // star and the name field follow each other both ways: typing sets star, and setting star
    // changes the field.
    void typing_changes_star()
    {
        QTest::keyClicks(entrycd1, QStringLiteral("ab"));
        QCOMPARE(star.value(), QStringLiteral("ab"));
        star = QStringLiteral("xy");
        QCOMPARE(entrycd1->text(), QStringLiteral("xy"));
    }

    // The label is the name followed directly by the new total. 5 then -8 gives -3, and -8 again
    // gives -11. Both fields keep their text, and the first row, the roster's first name, holds
    // -11.
    void record_adds_points()
    {
        const QString first = to_qstring(cqmd.front());
        record(first, QStringLiteral("5"));
        QCOMPARE(label4->text(), first + "5");
        entrycd2->setText(QStringLiteral("-8"));
        press(anniu2);
        QCOMPARE(label4->text(), first + "-3");
        press(anniu2);
        QCOMPARE(label4->text(), first + "-11");
        QCOMPARE(entrycd1->text(), first);
        QCOMPARE(entrycd2->text(), QStringLiteral("-8"));
        QCOMPARE(chengji.size(), 42u);
        QCOMPARE(chengji.begin()->score, -11);
    }

    // Three new names are added after the 42: the empty name, the first roster name with a leading
    // space (which counts as a different name), and markup kept as literal text. The points " 0 "
    // are accepted and give that row a total of 0. The third points text counts as 5, as the label
    // shows.
    void record_appends_new_names()
    {
        record(QString(), QStringLiteral("12"));
        QCOMPARE(label4->text(), QStringLiteral("12"));
        record(QStringLiteral(" ") + to_qstring(cqmd.front()), QStringLiteral(" 0 "));
        record(QStringLiteral("<b>x</b>"), QStringLiteral("\uff15"));
        QCOMPARE(label4->text(), QStringLiteral("<b>x</b>5"));
        QCOMPARE(label4->textFormat(), Qt::PlainText);
        const auto names = chengji.names();
        QCOMPARE(names.size(), 45u);
        QCOMPARE(to_qstring(names[42]), QString());
        QCOMPARE(to_qstring(names[43]), QStringLiteral(" ") + to_qstring(cqmd.front()));
        QCOMPARE(*chengji.find(names[43]), 0);
        QCOMPARE(to_qstring(names[44]), QStringLiteral("<b>x</b>"));
    }

    void rejected_points_change_nothing_data()
    {
        QTest::addColumn<QString>("points");
        for (const char* text : {"", "  ", "1.5", "- 5", "1 2", "\xef\xbc\x8b" "5", "_1", "1__0", "\xc2\xb2",
                                 "\xe4\xba\x94", "1e3", "1,000", "0x10", "--5", "\xe2\x80\xae" "5", "5\x1c",
                                 "\xe2\x80\x8b" "5", "\xe2\x91\xa0", "5\x07"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    // First gives abc 5 points. After a refused entry, the label, abc's total and the points field
    // must all stay as they were, and stderr must get exactly one line naming the refused text in
    // quoted form.
    void rejected_points_change_nothing()
    {
        QFETCH(QString, points);
        record(QStringLiteral("abc"), QStringLiteral("5"));
        OutputCapture errors(STDERR_FILENO);
        record(QStringLiteral("abc"), points);
        const QString report = errors.text();
        QCOMPARE(label4->text(), QStringLiteral("abc5"));
        QCOMPARE(*chengji.find(U"abc"), 5);
        QCOMPARE(entrycd2->text(), points);
        QVERIFY2(report.startsWith(QStringLiteral("jiafen: rejected points text ") +
                                   QString::fromStdString(scores::quoted_form(to_name(points)))),
                 qPrintable(report));
        QCOMPARE(report.count('\n'), 1);
    }

    // The expected total for a new name after one entry. The huge row shows that a 60-digit value
    // comes through exactly.
    void accepted_points_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("total");
        QTest::newRow("mixed scripts") << QStringLiteral("1\u0662\u0969\uff14") << QStringLiteral("1234");
        QTest::newRow("white space") << QStringLiteral("\u3000\t+0_7\u00a0\u2029") << QStringLiteral("7");
        QTest::newRow("minus zero") << QStringLiteral("-0") << QStringLiteral("0");
        QTest::newRow("huge") << QStringLiteral("-") + QString(60, QChar(u'9')) << QStringLiteral("-") + QString(60, QChar(u'9'));
    }

    void accepted_points()
    {
        QFETCH(QString, points);
        QFETCH(QString, total);
        record(QStringLiteral("abc"), points);
        QCOMPARE(label4->text(), QStringLiteral("abc") + total);
    }

    // A name of 100,000 characters and 1,000,000 digits of points. The label must hold both,
    // 1,100,000 characters, and the window must keep its size.
    void fields_take_long_texts()
    {
        const QString name(100000, QChar(u'名'));
        entrycd1->setText(name);
        QCOMPARE(star.value().size(), 100000);
        QString digits(1000000, QChar(u'9'));
        entrycd2->setText(digits);
        QCOMPARE(entrycd2->text().size(), 1000000);
        press(anniu2);
        QCOMPARE(label4->text().size(), 1100000);
        QTest::qWait(10);
        QCOMPARE(window->size(), QSize(1024, 600));
    }

    // A lone surrogate is kept as code point 0xD800 in the table's name, and the label shows the
    // same text back.
    void lone_surrogates_survive_the_window()
    {
        const QString odd = QString(QChar(0xD800)) + QStringLiteral("x");
        record(odd, QStringLiteral("1"));
        QCOMPARE(chengji.names().back(), (scores::Name{char32_t(0xD800), U'x'}));
        QCOMPARE(label4->text(), odd + "1");
    }

    // A successful "关闭" deletes the window, which the QPointer shows by becoming null. window is
    // reset because the object it pointed to is gone. The file then holds the 42 roster names plus
    // abc with 7.
    void save_writes_and_closes()
    {
        record(QStringLiteral("abc"), QStringLiteral("7"));
        QPointer<QWidget> shown = window;
        press(anniu3);
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 2000);
        window = nullptr;
        const auto saved = scores::read_score_file();
        QVERIFY(saved.has_value());
        QCOMPARE(saved->size(), 43u);
        QCOMPARE(*saved->find(U"abc"), 7);
    }

    // A directory at the score file's name makes writing fail. The window stays open, the table
    // stays whole and stderr gets the exact message. Once the directory is gone, the next press
    // saves and closes.
    void failed_save_keeps_the_window()
    {
        QVERIFY(QDir().mkdir(QStringLiteral("zsm1.pkl")));
        record(QStringLiteral("abc"), QStringLiteral("7"));
        OutputCapture errors(STDERR_FILENO);
        press(anniu3);
        QTest::qWait(20);
        const QString report = errors.text();
        QVERIFY(window->isVisible());
        QCOMPARE(chengji.size(), 43u);
        QCOMPARE(report, QStringLiteral("save: zsm1.pkl: cannot write: Is a directory\n"));
        QVERIFY(QDir().rmdir(QStringLiteral("zsm1.pkl")));
        QPointer<QWidget> shown = window;
        press(anniu3);
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 2000);
        window = nullptr;
        QCOMPARE(scores::read_score_file()->size(), 43u);
    }

    // "关闭" refused, the window open and the table whole; `mend` removes the
    // cause, and the next press saves and closes.
    void expect_refused_then_saved(const QString& cause, const std::function<void()>& mend)
    {
        record(QStringLiteral("abc"), QStringLiteral("7"));
        // Snapshots of the table and of the file as it was, to show that a refused save changes
        // neither.
        const auto before = chengji;
        const auto on_disk = scores::read_score_file();
        // Pressing twice shows that the refusal can repeat, with the same state after each press.
        for (int press_count = 0; press_count < 2; ++press_count) {
            OutputCapture errors(STDERR_FILENO);
            press(anniu3);
            QTest::qWait(20);
            const QString report = errors.text();
            QVERIFY2(report.startsWith(QStringLiteral("save: zsm1.pkl: ")) && report.contains(cause),
                     qPrintable(report));
            QVERIFY(window->isVisible());
            QVERIFY(chengji == before);
            QVERIFY(scores::read_score_file() == on_disk);
        }
        mend();
        QPointer<QWidget> shown = window;
        press(anniu3);
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 2000);
        window = nullptr;
        // The saved file must match the table exactly as it stood before the refusals.
        QVERIFY(*scores::read_score_file() == before);
    }

    // Mounts a 64 KiB tmpfs on a new folder and works inside it, skipping the test when mounting
    // is not allowed. An empty score file is written there and marked as seen at start-up, so the
    // save writes over it.
    void save_on_a_full_disk()
    {
        QVERIFY(QDir().mkdir(QStringLiteral("disk")));
        const QByteArray disk = QFile::encodeName(QDir::current().absoluteFilePath(QStringLiteral("disk")));
        testing_support::keep_mounts_to_ourselves();
        if (::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small tmpfs here");
        QVERIFY(QDir::setCurrent(QString::fromLocal8Bit(disk)));
        scores::write_score_file(scores::ScoreTable());
        seen_at_start_up();
        {
            QFile filler(QStringLiteral("filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            // Keeps writing 4 KiB blocks until a write comes up short or a flush fails, which is
            // when the small file system is full.
            while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) {
            }
        }
        expect_refused_then_saved(QStringLiteral("No space left on device"),
                                  [] { QFile::remove(QStringLiteral("filler")); });
        // Returns to the test's folder before detaching the mount, because a file system still in
        // use as the current folder cannot be detached.
        QDir::setCurrent(folder.path());
        ::umount2(disk.constData(), MNT_DETACH);
    }

    // The working folder is removed while still current, so each "关闭" fails with "No such file or
    // directory". The window stays open with its table unchanged. cleanup returns to the starting
    // folder.
    void save_after_the_folder_is_removed()
    {
        QVERIFY(QDir().mkdir(QStringLiteral("gone")));
        QVERIFY(QDir::setCurrent(QStringLiteral("gone")));
        QVERIFY(QDir(folder.path()).rmdir(QStringLiteral("gone")));
        record(QStringLiteral("abc"), QStringLiteral("7"));
        const auto before = chengji;
        for (int press_count = 0; press_count < 2; ++press_count) {
            OutputCapture errors(STDERR_FILENO);
            press(anniu3);
            QTest::qWait(20);
            const QString report = errors.text();
            QVERIFY2(report.contains(QStringLiteral("No such file or directory")), qPrintable(report));
            QVERIFY(window->isVisible());
            QVERIFY(chengji == before);
        }
    }

    // These three need a user that permission bits can stop: CTest runs
    // them again as nobody.
    void save_refuses_a_read_only_file()
    {
        // Permission bits do not stop root, so under root the refusals below would never happen.
        if (::geteuid() == 0)
            QSKIP("run as nobody through CTest");
        scores::write_score_file(scores::ScoreTable());
        seen_at_start_up();
        // With the owner's write bit cleared, the save must be refused as not writable. Mending
        // gives the owner write access back.
        QVERIFY(QFile::setPermissions(QStringLiteral("zsm1.pkl"), QFile::ReadOwner | QFile::ReadGroup));
        expect_refused_then_saved(QStringLiteral("not writable"), [] {
            QFile::setPermissions(QStringLiteral("zsm1.pkl"), QFile::ReadOwner | QFile::WriteOwner);
        });
    }

    void save_refuses_a_new_file_in_a_read_only_folder()
    {
        if (::geteuid() == 0)
            QSKIP("run as nobody through CTest");
        const QString here = folder.path();
        // A folder without write permission, with no score file in it, so a new file cannot be
        // created.
        QVERIFY(QFile::setPermissions(here, QFile::ReadOwner | QFile::ExeOwner));
        expect_refused_then_saved(QStringLiteral("Permission denied"), [here] {
            QFile::setPermissions(here, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
    }

    // Here the score file exists and is writable but the folder is not. The save must still
    // succeed, and afterwards the folder holds no file other than the score file.
    void save_in_place_in_a_read_only_folder()
    {
        if (::geteuid() == 0)
            QSKIP("run as nobody through CTest");
        scores::write_score_file(scores::ScoreTable());
        seen_at_start_up();
        const QString here = folder.path();
        QVERIFY(QFile::setPermissions(here, QFile::ReadOwner | QFile::ExeOwner));
        record(QStringLiteral("abc"), QStringLiteral("7"));
        QPointer<QWidget> shown = window;
        press(anniu3);
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 2000);
        window = nullptr;
        QFile::setPermissions(here, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(*scores::read_score_file()->find(U"abc"), 7);
        QCOMPARE(QDir(here).entryList(QDir::Files), QStringList{QStringLiteral("zsm1.pkl")});
    }

    // Markup, a very long text, control characters, a right-to-left override, an empty name and
    // blanks.
    void hostile_names_are_recorded_as_typed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << QStringLiteral("<img src=x>&amp;");
        QTest::newRow("long") << QString(100000, QChar(u'长'));
        QTest::newRow("controls") << QStringLiteral("\x01\x1b[31m\t\x7f");
        QTest::newRow("right to left") << QStringLiteral("\u202e\u05d0\u05d1 abc");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("  ");
    }

    // Compares with the text the field actually holds rather than with the row's data. A second
    // press adds another 3 to the same row, giving 6, without adding a row.
    void hostile_names_are_recorded_as_typed()
    {
        QFETCH(QString, name);
        entrycd1->setText(name);
        entrycd2->setText(QStringLiteral("3"));
        press(anniu2);
        QCOMPARE(chengji.size(), 43u);
        QCOMPARE(to_qstring(chengji.names().back()), entrycd1->text());
        QCOMPARE(label4->text(), entrycd1->text() + QStringLiteral("3"));
        QCOMPARE(label4->textFormat(), Qt::PlainText);
        press(anniu2);
        QCOMPARE(label4->text(), entrycd1->text() + QStringLiteral("6"));
    }

    // Closing through the window itself, as its X does, must write no score file.
    void closing_writes_nothing()
    {
        record(QStringLiteral("abc"), QStringLiteral("7"));
        QPointer<QWidget> shown = window;
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 2000);
        window = nullptr;
        QVERIFY(!QFile::exists(QStringLiteral("zsm1.pkl")));
    }
};

// QTEST_MAIN creates the QApplication and runs each slot in turn. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
