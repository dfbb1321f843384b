#pragma once

#include "program.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// A fresh main window for each test, working in a folder of its own.
class WindowFixture {
protected:
    QTemporaryDir folder;
    QString start_folder = QDir::currentPath();

    // The roster, the initial table and the main window, shown and exposed.
    bool open_fresh_window()
    {
        if (!folder.isValid() || !QDir::setCurrent(folder.path()))
            return false;
        QFile::remove(QStringLiteral("zsm1.pkl"));
        classroom::build_roster_and_table();
        classroom::build_main_window();
        classroom::window->show();
        return QTest::qWaitForWindowExposed(classroom::window);
    }

    void close_window()
    {
        delete classroom::window;
        classroom::window = nullptr;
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
