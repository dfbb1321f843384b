#pragma once

#include "names_text.h"
#include "sheet.h"

namespace names {

// The names of a table: the column whose header is 姓名, 名字, 学生姓名 or
// Name, else the only column of mostly text that is not a number; rows
// above the header, title rows, empty cells and the other columns are no
// names. The names go through the same checks and order as a text file's;
// the first note says which column and rows were taken.
NamesRead names_from_sheet(const QString& file, const Sheet& sheet, bool keep_order);

} // namespace names
