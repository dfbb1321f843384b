/*
 * Tells the teacher that a save was merged with another window's score file, then closes the
 * window. combined_words builds the message from the file's folder and combined_notice_ms.
 * close_after_notice shows it and sets up two ways to close: a timer, and the first input anywhere
 * in the program.
 */
#include "combined_notice.h"

#include "path_text.h"

#include "notice.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace classroom {

namespace {

// Takes every key press and click in the program and closes the window
// instead.
class CloseOnInput final : public QObject {
public:
    explicit CloseOnInput(QWidget* window) : QObject(window), window_(window) {}

protected:
    // Each press-like event, a shortcut's key included, closes the window and is swallowed by
    // returning true, so no widget acts on it. All other events pass through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
            // window_ is a QPointer, so a press after the window is gone closes nothing but is
            // still swallowed.
            if (window_)
                window_->close();
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

QString combined_words(const std::string& file)
{
    // The folder is the absolute folder of the file, so a bare file name resolves against the
    // current folder.
    const QString folder = QFileInfo(platform::path_text(QByteArray::fromStdString(file))).absolutePath();
    // The seconds are combined_notice_ms divided by 1000 in whole numbers: 10'000 reads as 10.
    return QStringLiteral("成绩已经保存。这节课里另一个成长记录窗口也在 %1 保存过成绩，"
                          "两边的分数已经加在一起，都没有丢。\n"
                          "窗口 %2 秒后自己关闭，按任意键或点一下鼠标可以马上关闭。")
        .arg(folder)
        .arg(combined_notice_ms / 1000);
}

void close_after_notice(QWidget* window, QWidget* beside, const QString& text, int shown_for_ms)
{
    // Good news: the calm colour, as after an export.
    show_notice(beside, text, NoticeTone::calm);
    // The filter watches the whole application and is a child of the window, so it lives as long
    // as the window.
    qApp->installEventFilter(new CloseOnInput(window));
    // The window is the timer's context, so the timer does not fire once the window is deleted.
    QTimer::singleShot(shown_for_ms, window, [window] { window->close(); });
}

} // namespace classroom
