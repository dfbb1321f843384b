#pragma once

#include "class_record.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace classes {

class NewClassDialog;
class UpdateDialog;

// The class window "成长记录 · 班级": the teacher's classes (name, number of
// names, where the scores are) and 新建班级…, 更新名单…, 删除班级, 打开.
// `program` is the main program, which each class's menu entry and 打开
// start with --class.
class ClassesWindow : public QWidget {
public:
    explicit ClassesWindow(const QString& program, QWidget* parent = nullptr);

    // Reads the classes afresh into the list.
    void refresh();

    // 新建班级…: opens the dialog (window-modal) and returns it.
    NewClassDialog* new_class();
    // 更新名单… with `file` for the chosen class, as picking it in the file
    // dialog does; nullptr without a chosen class.
    UpdateDialog* update_names(const QString& file);
    // 删除班级: asks first, in a box opened window-modal.
    void remove_chosen();
    // 打开: starts the chosen class's program.
    void open_chosen();

    QTreeWidget* list() const { return list_; }
    QLabel* message() const { return message_; }

private:
    std::optional<ClassRecord> chosen() const;
    QString chosen_id() const;
    void choose_file_for_update();
    void remove(const ClassRecord& record);
    void enable_buttons();
    void say(const QString& text);
    void say_gone();
    bool event(QEvent* event) override;

    QString program_;
    QTreeWidget* list_;
    QLabel* empty_;
    QLabel* message_;
    QPushButton* update_;
    QPushButton* remove_;
    QPushButton* open_;
};

} // namespace classes
