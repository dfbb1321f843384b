#pragma once

#include <QListWidget>

namespace classroom {

// Whom the growth view compares: a list of the names, each with its box,
// under "全部学生", which ticks or clears them all and shows whether all,
// some or none are ticked. All are ticked at first.
class StudentChooser : public QListWidget {
    Q_OBJECT

public:
    explicit StudentChooser(QWidget* parent = nullptr);

    void set_names(const QStringList& names);
    // For each name of set_names, whether it is ticked.
    QList<bool> chosen() const;

signals:
    void chosen_changed();

private:
    void ticked(QListWidgetItem* item);
    void show_whether_all();

    bool updating_ = false;
};

} // namespace classroom
