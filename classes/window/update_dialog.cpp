/*
 * Shows what a new names file would change for an existing class, and applies it on request. The
 * file is read once, in the constructor, with the class's own keep_order, and compared with the
 * stored names through names_change. The added, leaving and fault lists and the summary all come
 * from that single comparison. update writes read_.names with replace_names, emits updated and
 * closes, or stays open with the ClassError's reason.
 */
#include "update_dialog.h"

#include "class_error.h"
#include "class_store.h"
#include "fault_lines.h"
#include "form_parts.h"
#include "names_reader.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace classes {

namespace {

// The class's names now; none when they are gone or damaged, so that every
// name of the new list shows as added.
QStringList names_now(const QString& id)
{
    try {
        return read_names(id);
    } catch (const ClassError&) {
        return {};
    }
}

QListWidget* list_of(const QStringList& names, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->addItems(names);
    return list;
}

} // namespace

UpdateDialog::UpdateDialog(const ClassRecord& record, const QString& file, QWidget* parent)
    : QDialog(parent),
      record_(record),
      read_(names::read_names_file(file, record.keep_order, QFileInfo(file).fileName())),
      summary_(new QLabel(this)),
      problem_(problem_label(this))
{
    setWindowTitle(QStringLiteral("更新名单：%1").arg(record.name));
    resize(560, 560);
    // With names_now empty, change.added holds every new name and change.leaving none.
    const NamesChange change = names_change(names_now(record.id), read_.names);
    added_ = list_of(change.added, this);
    leaving_ = list_of(change.leaving, this);
    faults_ = list_of(fault_lines(read_.faults, QFileInfo(file).fileName()), this);
    QPalette red = faults_->palette();
    red.setColor(QPalette::Text, Qt::red);
    faults_->setPalette(red);
    // Hidden when there are no faults, so it takes no room in the layout.
    faults_->setVisible(!read_.faults.isEmpty());

    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::PlainText);
    // Faults win over any change. Example: 30 names now, and a file without faults that drops 2
    // and adds 3, gives 31 names, 新来 3 人, 离开 2 人.
    if (!read_.ok())
        summary_->setText(QStringLiteral("“%1”里有问题（红字），名单没有改变。请在文件里改好后再选一次。")
                              .arg(QFileInfo(file).fileName()));
    else if (change.added.isEmpty() && change.leaving.isEmpty())
        summary_->setText(QStringLiteral("新名单和“%1”现在的名单一样，%2 个名字，不用更新。")
                              .arg(record.name).arg(read_.names.size()));
    else
        summary_->setText(QStringLiteral("“%1”更新后有 %2 个名字：新来 %3 人，离开 %4 人。\n"
                                         "成绩不会改变：离开的同学的成绩仍留在成绩文件里；"
                                         "新来的同学第一次得分后出现在成绩表里。")
                              .arg(record.name).arg(read_.names.size()).arg(change.added.size())
                              .arg(change.leaving.size()));

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("新来的同学："), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("离开的同学："), this), 0, 1);
    lists->addWidget(added_, 1, 0);
    lists->addWidget(leaving_, 1, 1);

    auto* buttons = new QDialogButtonBox(this);
    update_ = buttons->addButton(QStringLiteral("更新"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // Disabled in exactly the first two summaries' cases: faults, or no change.
    update_->setEnabled(read_.ok() && !(change.added.isEmpty() && change.leaving.isEmpty()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(faults_);
    layout->addLayout(lists, 1);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &UpdateDialog::update);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void UpdateDialog::update()
{
    try {
        // record_ is the dialog's copy of the class, and the same copy is sent with updated.
        replace_names(record_, read_.names);
        emit updated(record_);
        accept();
    } catch (const ClassError& e) {
        show_problem(problem_, QStringLiteral("名单没有更新：") + QString::fromStdString(e.what()));
    }
}

} // namespace classes
