#pragma once

#include "class_record.h"
#include "names_text.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace classes {

class NamesPreview;

// 新建班级: a names file, the class's name, the school's name if wanted and
// 保持文件中的顺序; the names in the program's order, their count and every
// fault are shown before anything is made, and 创建 is possible only without
// faults. The class is made for `program`, the main program.
class NewClassDialog : public QDialog {
    Q_OBJECT
public:
    NewClassDialog(const QString& program, QWidget* parent = nullptr);

    // Takes the names file, as choosing it in the file dialog does.
    void take_names_file(const QString& path);

    QLineEdit* class_name() const { return class_name_; }
    QLineEdit* school() const { return school_; }
    QCheckBox* keep_order() const { return keep_order_; }
    NamesPreview* preview() const { return preview_; }
    QLabel* problem() const { return problem_; }
    QPushButton* create_button() const { return create_; }

signals:
    void created(const classes::ClassRecord& record);

private:
    void choose_names_file();
    void read_names_file();
    void check();
    void create();

    QString program_;
    QString file_;
    names::NamesRead read_;
    QLineEdit* file_field_;
    QLineEdit* class_name_;
    QLineEdit* school_;
    QCheckBox* keep_order_;
    NamesPreview* preview_;
    QLabel* problem_;
    QPushButton* create_;
};

} // namespace classes
