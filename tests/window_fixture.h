#pragma once

#include "lesson_save.h"
#include "program.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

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
        return QTest::qWaitForWindowExposed(classroom::window);
    }

    // The score file now in the folder as start-up would have found it: a
    // save goes over it instead of adding this lesson to it.
    void seen_at_start_up() { classroom::seen_file = scores::load_score_file().seen; }

    void close_window()
    {
        delete opened_window.data();
        QDir::setCurrent(start_folder);
    }

    // Types a name and points and presses "记录".
    void record(const QString& name, const QString& points)
    {
        classroom::entrycd1->setText(name);
        classroom::entrycd2->setText(points);
        QTest::mouseClick(classroom::anniu2, Qt::LeftButton);
    }
};
