#pragma once

#include "sheet_limits.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace names {

// One filled cell of a table; rows and columns counted from 1.
struct Cell {
    int row = 0;
    int column = 0;
    QString text;
    bool number = false;   // a number cell, shown as text
};

// The sheet read of a spreadsheet or the rows of a .csv file, as read:
// its filled cells in row order, and the rows that could not be read.
struct Sheet {
    QString how_read;                // "工作表“Sheet1”" or "按 UTF-8 读取"
    std::vector<Cell> cells;
    std::vector<std::pair<int, QString>> row_faults;
    QStringList notes;               // e.g. the sheets that were not read
};

// A table read, or why it cannot be: one fault, in Chinese, of the file.
struct SheetRead {
    Sheet sheet;
    QString fault;
};

// The faults of a table beyond those limits.
QString too_large_fault();
QString too_much_text_fault();

// The note on the sheets not read, or an empty text for a workbook of one
// visible sheet: `taken` is the sheet read, `first` whether it is the
// workbook's first, `hidden` how many sheets are hidden (all of them when
// the first was taken for want of a visible one).
QString sheets_note(const QString& taken, int sheets, int hidden, bool first);

// "A", "Z", "AA": a column as the spreadsheet programs name it.
QString column_letters(int column);

} // namespace names
