/*
 * Lists the teacher's classes in a tree, one row per class, and drives the four buttons from the
 * selection. Each row keeps the class id, and a flag for damaged settings, in its item data.
 * Actions read the record afresh by that id rather than trusting the row, so a class removed
 * elsewhere is caught and reported through say_gone. The list is rebuilt on construction, on
 * window activation and after each dialog or removal, and the previous selection is kept where its
 * id is still listed.
 */
#include "classes_window.h"

#include "class_error.h"
#include "class_store.h"
#include "form_parts.h"
#include "new_class_dialog.h"
#include "update_dialog.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace classes {

namespace {

// Item data roles on column 0: the class id, and true for a class whose settings are damaged;
// other rows leave the second role unset, which reads as false.
constexpr int id_role = Qt::UserRole;
constexpr int damaged_role = Qt::UserRole + 1;

// A class of damaged settings shows its id, the fault and that it can
// only be removed.
QTreeWidgetItem* class_item(const ListedClass& listed)
{
    if (listed.settings_damaged) {
        auto* item = new QTreeWidgetItem(QStringList{listed.record.name, QStringLiteral("设置已损坏"),
                                                     QStringLiteral("只能删除这个班级，再用原来的名称新建")});
        item->setData(0, id_role, listed.record.id);
        item->setData(0, damaged_role, true);
        // Every column of a damaged row carries the fault as its tooltip.
        for (int column = 0; column < 3; ++column)
            item->setToolTip(column, listed.fault);
        return item;
    }
    // A names list that cannot be read shows 名单有问题 in place of a count, with the fault as that
    // column's tooltip.
    const QString count = listed.fault.isEmpty() ? QString::number(listed.names) : QStringLiteral("名单有问题");
    auto* item = new QTreeWidgetItem(QStringList{listed.record.name, count, QDir::toNativeSeparators(listed.record.scores_folder)});
    item->setData(0, id_role, listed.record.id);
    if (!listed.fault.isEmpty())
        item->setToolTip(1, listed.fault);
    return item;
}

} // namespace

ClassesWindow::ClassesWindow(const QString& program, QWidget* parent)
    : QWidget(parent),
      program_(program),
      list_(new QTreeWidget(this)),
      empty_(new QLabel(QStringLiteral("还没有班级。按“新建班级…”，选一个名单文件（Excel、WPS 表格或文本文件）就可以开始。"), this)),
      message_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("成长记录 · 班级"));
    resize(760, 420);
    list_->setHeaderLabels({QStringLiteral("班级"), QStringLiteral("人数"), QStringLiteral("成绩保存在")});
    list_->setRootIsDecorated(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    empty_->setWordWrap(true);
    message_->setWordWrap(true);
    // Plain text, so names or paths containing markup characters show as written.
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* add = new QPushButton(QStringLiteral("新建班级…"), this);
    update_ = new QPushButton(QStringLiteral("更新名单…"), this);
    remove_ = new QPushButton(QStringLiteral("删除班级"), this);
    open_ = new QPushButton(QStringLiteral("打开"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {add, update_, remove_, open_})
        buttons->addWidget(button);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(empty_);
    layout->addLayout(buttons);
    layout->addWidget(message_);

    connect(add, &QPushButton::clicked, this, &ClassesWindow::new_class);
    connect(update_, &QPushButton::clicked, this, &ClassesWindow::choose_file_for_update);
    connect(remove_, &QPushButton::clicked, this, &ClassesWindow::remove_chosen);
    connect(open_, &QPushButton::clicked, this, &ClassesWindow::open_chosen);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &ClassesWindow::enable_buttons);
    // Activating a row (double-click or Enter, as the platform has it) does what 打开 does.
    connect(list_, &QTreeWidget::itemActivated, this, &ClassesWindow::open_chosen);
    refresh();
}

void ClassesWindow::refresh()
{
    // The selected id is taken before clear(). When chosen() gives no record, was stays empty and
    // the first row gets the selection.
    const QString was = chosen() ? chosen()->id : QString();
    list_->clear();
    for (const ListedClass& listed : list_classes()) {
        QTreeWidgetItem* item = class_item(listed);
        list_->addTopLevelItem(item);
        if (listed.record.id == was)
            item->setSelected(true);
    }
    // A row is always selected while the list is not empty, so the buttons can act without a click
    // first.
    if (list_->selectedItems().isEmpty() && list_->topLevelItemCount() > 0)
        list_->topLevelItem(0)->setSelected(true);
    empty_->setVisible(list_->topLevelItemCount() == 0);
    enable_buttons();
}

std::optional<ClassRecord> ClassesWindow::chosen() const
{
    const QString id = chosen_id();
    if (id.isEmpty())
        return std::nullopt;
    // A class whose record cannot be read counts as not chosen; update_names and open_chosen then
    // report it gone.
    try {
        return read_record(id);
    } catch (const ClassError&) {
        return std::nullopt;
    }
}

QString ClassesWindow::chosen_id() const
{
    const QList<QTreeWidgetItem*> items = list_->selectedItems();
    return items.isEmpty() ? QString() : items.front()->data(0, id_role).toString();
}

void ClassesWindow::enable_buttons()
{
    const QList<QTreeWidgetItem*> items = list_->selectedItems();
    const bool any = !items.isEmpty();
    // 删除班级 stays enabled for a damaged class, while 更新名单… and 打开 need readable settings.
    const bool usable = any && !items.front()->data(0, damaged_role).toBool();
    remove_->setEnabled(any);
    update_->setEnabled(usable);
    open_->setEnabled(usable);
}

void ClassesWindow::say(const QString& text)
{
    message_->setText(text);
}

// The chosen class went away behind the window's back (the commands, a
// second window): said, and the list shown as it now is.
void ClassesWindow::say_gone()
{
    refresh();
    say(QStringLiteral("选中的班级已经不在了（可能在另一个窗口或用命令删掉了），列表已经更新。"));
}

// Coming back to the window shows the classes as they are now: another
// window or a command may have changed them meanwhile.
bool ClassesWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        refresh();
    return QWidget::event(event);
}

NewClassDialog* ClassesWindow::new_class()
{
    auto* dialog = new NewClassDialog(program_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &NewClassDialog::created, this, [this](const ClassRecord& record) {
        refresh();
        say(QStringLiteral("班级“%1”已建立。在菜单“教育”中点“成长记录（%1）”就可以上课；成绩保存在 %2。")
                .arg(record.name, QDir::toNativeSeparators(record.scores_folder)));
    });
    // open() returns at once and leaves the dialog window-modal. WA_DeleteOnClose frees it when it
    // closes, and the result arrives later through created.
    dialog->open();
    return dialog;
}

void ClassesWindow::choose_file_for_update()
{
    if (const QString file = choose_names_file(this); !file.isEmpty())
        update_names(file);
}

UpdateDialog* ClassesWindow::update_names(const QString& file)
{
    // The record is read afresh, so a class removed since it was selected ends here with say_gone
    // and no dialog.
    const std::optional<ClassRecord> record = chosen();
    if (!record) {
        say_gone();
        return nullptr;
    }
    auto* dialog = new UpdateDialog(*record, file, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &UpdateDialog::updated, this, [this](const ClassRecord& updated) {
        refresh();
        say(QStringLiteral("“%1”的名单已更新；成绩没有改变，仍在 %2。").arg(updated.name, QDir::toNativeSeparators(updated.scores_folder)));
    });
    dialog->open();
    return dialog;
}

void ClassesWindow::remove_chosen()
{
    // Unlike chosen(), find_removable also accepts a damaged class by its id. Such a record has an
    // empty scores folder, which selects the shorter question.
    const std::optional<ClassRecord> record = find_removable(chosen_id());
    if (!record) {
        say_gone();
        return;
    }
    const QString question = record->scores_folder.isEmpty()
        ? QStringLiteral("删除班级“%1”？\n\n它的设置已损坏。菜单里的这个班级和名单会删除；成绩不会删除。").arg(record->name)
        : QStringLiteral("删除班级“%1”？\n\n菜单里的“成长记录（%1）”和名单会删除；成绩不会删除，仍保存在 %2。")
              .arg(record->name, QDir::toNativeSeparators(record->scores_folder));
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("删除班级"), question, QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* yes = box->addButton(QStringLiteral("删除"), QMessageBox::DestructiveRole);
    box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // The record is copied into the lambda because the box outlives this call. Only the 删除 button
    // removes; 取消 or closing the box does nothing.
    connect(yes, &QPushButton::clicked, this, [this, record = *record] { remove(record); });
    box->open();
}

void ClassesWindow::remove(const ClassRecord& record)
{
    try {
        // A ClassError is shown after 班级没有完全删除, and in either case the list is then refreshed to
        // what remains.
        remove_class(record);
        say(record.scores_folder.isEmpty()
                ? QStringLiteral("班级“%1”已删除。成绩没有删除；用原来的班级名称再建一个班级，就会接着用原来的成绩。").arg(record.name)
                : QStringLiteral("班级“%1”已删除。成绩没有删除，仍保存在 %2；以后再建一个叫“%1”的班级，就会接着用这些成绩。")
                      .arg(record.name, QDir::toNativeSeparators(record.scores_folder)));
    } catch (const ClassError& e) {
        say(QStringLiteral("班级没有完全删除：") + QString::fromStdString(e.what()));
    }
    refresh();
}

void ClassesWindow::open_chosen()
{
    const std::optional<ClassRecord> record = chosen();
    if (!record) {
        say_gone();
        return;
    }
    // startDetached starts the main program with --class and the id and does not wait for it. A
    // false result, such as a missing program, is reported with the program's path.
    if (QProcess::startDetached(program_, {QStringLiteral("--class"), record->id}))
        say(QStringLiteral("正在打开“%1”……").arg(record->name));
    else
        say(QStringLiteral("“%1”打不开：找不到程序 %2。请重新安装成长记录。").arg(record->name, program_));
}

} // namespace classes
