/*
 * Shows what was read from a names file: a summary line, the names numbered from 1, and the faults
 * in red beneath, hidden when there are none. clear() restores the prompt to choose a file;
 * show_read replaces all three parts with the result of one read.
 */
#include "names_preview.h"

#include "fault_lines.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace classes {

NamesPreview::NamesPreview(QWidget* parent)
    : QWidget(parent), summary_(new QLabel(this)), names_(new QListWidget(this)), faults_(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::PlainText);
    QPalette red = faults_->palette();
    red.setColor(QPalette::Text, Qt::red);
    faults_->setPalette(red);
    faults_->setWordWrap(true);
    layout->addWidget(summary_);
    layout->addWidget(names_, 2);
    layout->addWidget(faults_, 1);
    clear();
}

void NamesPreview::clear()
{
    summary_->setText(QStringLiteral("请先选择名单文件：Excel 或 WPS 表格（.xlsx、.xls）、.csv，或者每行一个名字的文本文件（.txt）。"));
    names_->clear();
    faults_->clear();
    faults_->hide();
}

void NamesPreview::show_read(const names::NamesRead& read, const QString& shown_as)
{
    names_->clear();
    for (qsizetype i = 0; i < read.names.size(); ++i)
        names_->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(read.names[i]));
    faults_->clear();
    // fault_lines drops the shown_as file prefix and rewrites line numbers as 第 N 行：, since the
    // list already stands under the file.
    faults_->addItems(fault_lines(read.faults, shown_as));
    faults_->setVisible(!read.faults.isEmpty());
    QString text = QStringLiteral("共 %1 个名字。").arg(read.names.size());
    // Faults take precedence over the no-names note, and the reader's notes follow on their own
    // lines either way.
    if (!read.faults.isEmpty())
        text += QStringLiteral("名单里有 %1 个问题（红字），请在文件里改好后再选一次：").arg(read.faults.size());
    else if (read.names.isEmpty())
        text += QStringLiteral("文件里没有名字。");
    if (!read.notes.isEmpty())
        text += u'\n' + read.notes.join(u'\n');
    summary_->setText(text);
}

} // namespace classes
