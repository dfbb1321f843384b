#pragma once

#include "names_text.h"
#include "sheet.h"

namespace names {

// The names of a table: every column whose header is 姓名, 名字, 学生姓名 or
// Name in the header row (a list printed in two halves has two, read left
// to right), else the only column of mostly text that is not a number;
// rows above the header, title rows, the rows of totals, signatures and
// remarks below the list, empty cells and the other columns are no names.
// The names go through the same checks and order as a text file's; the
// first note says which columns and rows were taken, the others which rows
// were left out and why.
NamesRead names_from_sheet(const QString& file, const Sheet& sheet, bool keep_order);

} // namespace names
