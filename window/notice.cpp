#include "notice.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace classroom {

namespace {

constexpr int shown_for_ms = 10'000;
constexpr int widest = 640;
constexpr int gap = 6;

QPointer<QLabel> notice;

void dismiss()
{
    if (notice) {
        notice->hide();
        notice->deleteLater();
    }
    notice.clear();
}

// Watches the whole program: a key press or a mouse click anywhere ends the
// notice; mouse moves do not. Nothing is taken from the event.
class Dismisser final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
            dismiss();
            break;
        default:
            break;
        }
        return false;
    }
};

void watch_for_dismissal()
{
    static QPointer<Dismisser> watching;
    if (!watching) {
        watching = new Dismisser(qApp);
        qApp->installEventFilter(watching);
    }
}

// A tool-tip window, not a popup: a popup would grab the keyboard and eat
// the next click. Shown without activation, so the focus stays where it is.
QLabel* make_balloon(QWidget* owner, const QString& text, NoticeTone tone)
{
    auto* balloon = new QLabel(owner->window(), Qt::ToolTip | Qt::FramelessWindowHint);
    balloon->setAttribute(Qt::WA_ShowWithoutActivating);
    balloon->setFocusPolicy(Qt::NoFocus);
    balloon->setTextFormat(Qt::PlainText);
    balloon->setText(text);
    balloon->setWordWrap(true);
    balloon->setFrameStyle(QFrame::Box | QFrame::Plain);
    balloon->setLineWidth(2);
    balloon->setMargin(10);
    QFont font = balloon->font();
    font.setPointSize(16);
    balloon->setFont(font);
    QPalette palette = balloon->palette();
    palette.setColor(QPalette::Window, tone == NoticeTone::calm ? QColor(0xe2, 0xf2, 0xe4) : QColor(0xff, 0xf4, 0xc2));
    palette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    balloon->setPalette(palette);
    balloon->setAutoFillBackground(true);
    return balloon;
}

// Below the widget, kept inside the screen it is on.
void place_beside(QLabel* balloon, QWidget* beside)
{
    const QRect screen = beside->screen()->availableGeometry();
    const int width = std::min({balloon->sizeHint().width(), widest, screen.width()});
    balloon->setFixedSize(width, balloon->heightForWidth(width));
    QPoint at = beside->mapToGlobal(QPoint(0, beside->height() + gap));
    if (at.y() + balloon->height() > screen.bottom())
        at.setY(beside->mapToGlobal(QPoint(0, 0)).y() - gap - balloon->height());
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - width)));
    at.setY(std::max(at.y(), screen.top()));
    balloon->move(at);
}

} // namespace

void show_notice(QWidget* beside, const QString& text, NoticeTone tone)
{
    if (!beside)
        return;
    dismiss();
    watch_for_dismissal();
    notice = make_balloon(beside, text, tone);
    place_beside(notice, beside);
    QTimer::singleShot(shown_for_ms, notice.data(), [balloon = notice.data()] {
        if (notice == balloon)
            dismiss();
    });
    notice->show();
}

QWidget* shown_notice()
{
    return notice;
}

} // namespace classroom
