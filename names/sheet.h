#pragma once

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

// The first sheet of a spreadsheet or the rows of a .csv file, as read:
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

// The most a table may hold: far beyond a school's list, small enough to
// keep the reading small in time and memory.
constexpr int most_rows = 20000;
constexpr int most_columns = 1000;
constexpr int most_cells = 200000;

// "A", "Z", "AA": a column as the spreadsheet programs name it.
QString column_letters(int column);

} // namespace names
