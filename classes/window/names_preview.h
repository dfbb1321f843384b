#pragma once

#include "names_text.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace classes {

// What a names file gives, shown before anything changes: the count and
// the reader's notes, the names numbered in the program's order, and every
// fault by line in red.
class NamesPreview : public QWidget {
public:
    explicit NamesPreview(QWidget* parent = nullptr);

    // Shows `read`, the faults of the file shown as `shown_as`.
    void show_read(const names::NamesRead& read, const QString& shown_as);
    void clear();

    QLabel* summary() const { return summary_; }
    QListWidget* names() const { return names_; }
    QListWidget* faults() const { return faults_; }

private:
    QLabel* summary_;
    QListWidget* names_;
    QListWidget* faults_;
};

} // namespace classes
