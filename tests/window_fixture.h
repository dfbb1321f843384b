#pragma once

#include "lesson_save.h"
#include "program.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// The bound of a wait for a window's event: far above its normal seconds,
// for a sanitized build on a busy machine.
inline constexpr int window_wait_ms = 60000;

// A fresh main window for each test, working in a folder of its own.
class WindowFixture {
protected:
    QTemporaryDir folder;
    // The window this test opened_window; it may already be gone (a successful
    // "关闭"), and then nothing is deleted twice.
    QPointer<QWidget> opened_window;
    QString start_folder = QDir::currentPath();

    // The roster, the initial table and the main window, shown and exposed.
    bool open_fresh_window()
    {
        if (!folder.isValid() || !QDir::setCurrent(folder.path()))
            return false;
        QDir(QStringLiteral("zsm1.pkl")).removeRecursively();
        QFile::remove(QStringLiteral("zsm1.pkl"));
        classroom::build_roster_and_table();
        classroom::build_main_window();
        opened_window = classroom::window;
        classroom::window->show();
        return QTest::qWaitForWindowExposed(classroom::window, window_wait_ms);
    }

    // The score file now in the folder as start-up would have found it: a
    // save goes over it instead of adding this lesson to it.
    void seen_at_start_up() { classroom::seen_file = scores::load_score_file().seen; }

    void close_window()
    {
        delete opened_window.data();
        QDir::setCurrent(start_folder);
    }

    // On Wayland the compositor, not the program, makes a window active, and
    // a headless one (no seat) never does: no window is active there.
    static bool windows_can_be_activated() { return QGuiApplication::platformName() != QLatin1String("wayland"); }

    // Nor does a Wayland program place its windows: the compositor does.
    static bool windows_place_themselves() { return windows_can_be_activated(); }

    // Asks for `w` to be made active, and waits until it is, or where that
    // is not the program's to ask, until it is on screen.
    static bool activate(QWidget* w)
    {
        w->activateWindow();
        return windows_can_be_activated() ? QTest::qWaitForWindowActive(w, window_wait_ms)
                                          : QTest::qWaitForWindowExposed(w, window_wait_ms);
    }

    // The widget with the keyboard focus in `w`'s window: the program's focus
    // where windows become active, else the window's own focus widget, which
    // takes the keys once the window is active.
    static QWidget* focused_in(QWidget* w)
    {
        return windows_can_be_activated() ? QApplication::focusWidget() : w->window()->focusWidget();
    }

    // Types a name and points and presses "记录".
    void record(const QString& name, const QString& points)
    {
        classroom::entrycd1->setText(name);
        classroom::entrycd2->setText(points);
        QTest::mouseClick(classroom::anniu2, Qt::LeftButton);
    }
};
