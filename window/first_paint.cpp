/*
 * Runs a callback once, after a widget's first paint or after a second with none. A helper object
 * is parented to the widget and filters its events. Because it is the widget's child, it and its
 * pending timers go away with the widget.
 */
#include "first_paint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace classroom {

namespace {

constexpr int without_paint_ms = 1000;

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* widget, std::function<void()> then) : QObject(widget), then_(std::move(then))
    {
        widget->installEventFilter(this);
        QTimer::singleShot(without_paint_ms, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The paint itself is handled first; the action comes after it.
        if (watched == parent() && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run()
    {
        // The timeout and every paint all call here. Clearing then_ makes every call after the
        // first one return.
        if (!then_)
            return;
        const std::function<void()> then = std::exchange(then_, nullptr);
        parent()->removeEventFilter(this);
        deleteLater();
        then();
    }

    std::function<void()> then_;
};

} // namespace

void after_first_paint(QWidget* widget, std::function<void()> then)
{
    new FirstPaint(widget, std::move(then));
}

} // namespace classroom
