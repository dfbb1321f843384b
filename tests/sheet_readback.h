#pragma once

// An exported table as tests/read_sheet.py reads it back with openpyxl or
// Python's csv module, and the cells the tests expect there.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <string>

namespace sheet_testing {

// What read_sheet.py prints for the file at `path`; a test failure and
// nothing where it does not end well.
QJsonObject read_back(const std::string& path);

// A cell as read_sheet.py gives it: [value, type].
QJsonArray text_cell(const QString& text);
QJsonArray number_cell(double number);
QJsonArray empty_cell();
// A date or time cell, its value in ISO form ("2026-12-01T00:00:00", "00:30:00").
QJsonArray moment_cell(const QString& iso);
// A decimal as the export writes it: a number where a double holds it
// exactly (|x| <= 2^53), else its digits as text.
QJsonArray decimal_cell(const QString& decimal);

// "" when equal, else the first row that differs, not the whole of 10,000.
std::string first_row_difference(const QJsonArray& got, const QJsonArray& expected);

} // namespace sheet_testing
