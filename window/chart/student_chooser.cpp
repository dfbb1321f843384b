/*
 * A checkable list whose row 0 stands for all names and whose later rows hold each name in order.
 * Every user change passes through ticked, which copies a definite row-0 state to every name and
 * then derives row 0 from them; updating_ keeps the item changes this makes from re-entering.
 */
#include "student_chooser.h"

#include "label_fit.h"

namespace classroom {

namespace {

constexpr int chooser_size = 20;

} // namespace

StudentChooser::StudentChooser(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("students"));
    setFont(sized(font(), chooser_size));
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QListWidget::itemChanged, this, &StudentChooser::ticked);
}

void StudentChooser::set_names(const QStringList& names)
{
    // set_names sets check states itself, and updating_ keeps itemChanged from reacting while the
    // rows are built.
    updating_ = true;
    clear();
    auto* all = new QListWidgetItem(QStringLiteral("全部学生"), this);
    all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    all->setCheckState(Qt::Checked);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    updating_ = false;
    emit chosen_changed();
}

QList<bool> StudentChooser::chosen() const
{
    QList<bool> ticked;
    // Starts at row 1, so the list lines up with the names given to set_names.
    for (int i = 1; i < count(); ++i)
        ticked.append(item(i)->checkState() == Qt::Checked);
    return ticked;
}

void StudentChooser::ticked(QListWidgetItem* changed)
{
    if (updating_)
        return;
    updating_ = true;
    if (row(changed) == 0 && changed->checkState() != Qt::PartiallyChecked)
        for (int i = 1; i < count(); ++i)
            item(i)->setCheckState(changed->checkState());
    show_whether_all();
    updating_ = false;
    emit chosen_changed();
}

void StudentChooser::show_whether_all()
{
    int ticked = 0;
    for (int i = 1; i < count(); ++i)
        ticked += item(i)->checkState() == Qt::Checked ? 1 : 0;
    // Example: 3 of 5 names ticked gives partial; with no names, row 0 reads Unchecked.
    const Qt::CheckState state = ticked == 0 ? Qt::Unchecked : ticked == count() - 1 ? Qt::Checked : Qt::PartiallyChecked;
    item(0)->setCheckState(state);
}

} // namespace classroom
