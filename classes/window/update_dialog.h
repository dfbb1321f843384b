#pragma once

#include "class_record.h"
#include "names_text.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace classes {

// 更新名单: a new names file for an existing class. Who is added and who
// leaves is shown before anything changes; the scores are never touched.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    UpdateDialog(const ClassRecord& record, const QString& file, QWidget* parent = nullptr);

    QLabel* summary() const { return summary_; }
    QListWidget* added() const { return added_; }
    QListWidget* leaving() const { return leaving_; }
    QListWidget* faults() const { return faults_; }
    QPushButton* update_button() const { return update_; }

signals:
    void updated(const classes::ClassRecord& record);

private:
    void update();

    ClassRecord record_;
    names::NamesRead read_;
    QLabel* summary_;
    QListWidget* added_;
    QListWidget* leaving_;
    QListWidget* faults_;
    QLabel* problem_;
    QPushButton* update_;
};

} // namespace classes
