/*
 * Shared pieces of the class dialogs: a red problem label shown only while it has text, removal of
 * a leading option name from name-rule faults, and a names file picker that starts in the home
 * folder.
 */
#include "form_parts.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>

namespace classes {

QLabel* problem_label(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    label->hide();
    return label;
}

void show_problem(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QString without_option(const QString& fault)
{
    // Only a leading lowercase option followed by a full-width colon is cut, so "--school：x"
    // becomes "x".
    static const QRegularExpression option(QStringLiteral("^--[a-z-]+："));
    return QString(fault).remove(option);
}

QString choose_names_file(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("选择名单文件"), QDir::homePath(),
                                        QStringLiteral("表格和文本 (*.xlsx *.xls *.csv *.txt);;所有文件 (*)"));
}

} // namespace classes
