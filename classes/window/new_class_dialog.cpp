/*
 * Collects a names file, a class name, an optional school name and the keep-order choice, and
 * makes the class from them. Choosing a file, by the button or through take_names_file, stores its
 * path and reads it. read_names_file previews the result and then calls check, which every edit of
 * the two name fields also runs. 创建 is enabled only with a class name, no fault from
 * new_class_fault and a read that is ok. create hands the previewed names to add_class and closes
 * only when that succeeds.
 */
#include "new_class_dialog.h"

#include "class_error.h"
#include "class_store.h"
#include "form_parts.h"
#include "icon.h"
#include "names_preview.h"
#include "names_reader.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace classes {

NewClassDialog::NewClassDialog(const QString& program, QWidget* parent)
    : QDialog(parent),
      program_(program),
      file_field_(new QLineEdit(this)),
      class_name_(new QLineEdit(this)),
      school_(new QLineEdit(this)),
      keep_order_(new QCheckBox(QStringLiteral("保持文件中的顺序（例如按学号排好的名单）"), this)),
      preview_(new NamesPreview(this)),
      problem_(problem_label(this))
{
    setWindowTitle(QStringLiteral("新建班级"));
    resize(560, 640);
    // Shows the chosen file; the teacher chooses with the button, which has
    // the focus first.
    file_field_->setReadOnly(true);
    file_field_->setFocusPolicy(Qt::NoFocus);
    file_field_->setPlaceholderText(QStringLiteral("还没有选择"));
    auto* choose = new QPushButton(QStringLiteral("选择文件…"), this);
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(file_field_, 1);
    file_row->addWidget(choose);
    class_name_->setPlaceholderText(QStringLiteral("例如 三年级二班"));
    school_->setPlaceholderText(QStringLiteral("可以不写；不写时横幅上写班级名称"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("名单文件："), file_row);
    form->addRow(QStringLiteral("班级名称："), class_name_);
    form->addRow(QStringLiteral("学校名称（写在横幅上）："), school_);
    form->addRow(keep_order_);

    auto* buttons = new QDialogButtonBox(this);
    create_ = buttons->addButton(QStringLiteral("创建"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("程序将使用的名单："), this));
    layout->addWidget(preview_, 1);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    connect(choose, &QPushButton::clicked, this, &NewClassDialog::choose_names_file);
    // Toggling the order re-reads the file, since the order choice is passed to the reader; before
    // any file is chosen this does nothing.
    connect(keep_order_, &QCheckBox::toggled, this, &NewClassDialog::read_names_file);
    connect(class_name_, &QLineEdit::textChanged, this, &NewClassDialog::check);
    connect(school_, &QLineEdit::textChanged, this, &NewClassDialog::check);
    connect(buttons, &QDialogButtonBox::accepted, this, &NewClassDialog::create);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The keyboard goes the way the form reads: file, class, school, order.
    QWidget* const order[] = {choose, class_name_, school_, keep_order_, preview_->names(), preview_->faults(), create_};
    // Links each widget to the next: choose to class_name_, class_name_ to school_, and so on down
    // to create_.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // The class name is still empty here, so this leaves 创建 disabled.
    check();
    choose->setFocus();
}

void NewClassDialog::take_names_file(const QString& path)
{
    file_ = path;
    // file_ keeps the path as given; only the field shows native separators.
    file_field_->setText(QDir::toNativeSeparators(path));
    read_names_file();
}

void NewClassDialog::choose_names_file()
{
    // An empty path leaves the current file and its read unchanged.
    if (const QString path = classes::choose_names_file(this); !path.isEmpty())
        take_names_file(path);
}

void NewClassDialog::read_names_file()
{
    if (file_.isEmpty())
        return;
    // Faults are named by the file's base name, not its full path.
    const QString shown_as = QFileInfo(file_).fileName();
    read_ = names::read_names_file(file_, keep_order_->isChecked(), shown_as);
    preview_->show_read(read_, shown_as);
    check();
}

void NewClassDialog::check()
{
    const NewClass wanted{class_name_->text().trimmed(), school_->text().trimmed(), keep_order_->isChecked()};
    QString problem;
    // Faults of the class are only sought once a name is typed; an empty name shows no problem yet
    // still fails the test for 创建.
    if (!wanted.name.isEmpty())
        problem = without_option(new_class_fault(wanted));
    show_problem(problem_, problem);
    create_->setEnabled(problem.isEmpty() && !wanted.name.isEmpty() && read_.ok());
}

void NewClassDialog::create()
{
    const NewClass wanted{class_name_->text().trimmed(), school_->text().trimmed(), keep_order_->isChecked()};
    try {
        // The names added are those already read and previewed; the file is not read again here.
        const ClassRecord record = add_class(wanted, read_.names, program_, class_icon());
        emit created(record);
        accept();
    } catch (const ClassError& e) {
        // On a ClassError the dialog stays open with the reason, so the teacher can change a field
        // and press 创建 again.
        show_problem(problem_, QStringLiteral("班级没有建立：") + QString::fromStdString(e.what()));
    }
}

} // namespace classes
