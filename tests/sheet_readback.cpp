/*
 * Reads an exported sheet back through an external Python script that prints JSON, and builds the
 * [value, type] cells that the tests expect to find in that JSON. `read_back` is the only step
 * that touches the file. The cell builders make the expected rows, and `first_row_difference`
 * compares the two row arrays so that a failure message stays short.
 */
#include "sheet_readback.h"

#include <QJsonDocument>
#include <QProcess>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace sheet_testing {

QJsonObject read_back(const std::string& path)
{
    QProcess reader;
    reader.start(QStringLiteral(CHENGZHANG_PYTHON), {QStringLiteral(READ_SHEET_SCRIPT), QString::fromStdString(path)});
    // The script gets at most 120 seconds. A timeout or a nonzero exit records a non-fatal test
    // failure with the script's standard error, and the function returns an empty object.
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "read_sheet.py: " << reader.readAllStandardError().toStdString();
        return {};
    }
    // Output that is not a JSON object also yields an empty object.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

namespace {

QJsonArray cell(const QJsonValue& value, const char* type)
{
    return QJsonArray{value, QString::fromLatin1(type)};
}

} // namespace

QJsonArray text_cell(const QString& text) { return cell(text, "s"); }
QJsonArray number_cell(double number) { return cell(number, "n"); }
QJsonArray empty_cell() { return cell(QJsonValue::Null, "n"); }
QJsonArray moment_cell(const QString& iso) { return cell(iso, "d"); }

QJsonArray decimal_cell(const QString& decimal)
{
    const mpz_class value(decimal.toStdString(), 10);
    // 2^53 = 9007199254740992. Every integer up to this size in magnitude converts to a double
    // exactly.
    static const mpz_class limit = mpz_class(1) << 53;
    // For example, "9007199254740992" becomes a number cell, while "9007199254740993" stays as
    // text with its digits unchanged.
    return abs(value) <= limit ? number_cell(value.get_d()) : text_cell(decimal);
}

std::string first_row_difference(const QJsonArray& got, const QJsonArray& expected)
{
    // Past the end of the shorter array, `at` gives an undefined value, so an extra or missing row
    // counts as a difference. Rows are reported from 1.
    for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i)
        if (got.at(i) != expected.at(i))
            return "row " + std::to_string(i + 1) + ": got " +
                   QJsonDocument(QJsonArray{got.at(i)}).toJson(QJsonDocument::Compact).toStdString() +
                   ", expected " +
                   QJsonDocument(QJsonArray{expected.at(i)}).toJson(QJsonDocument::Compact).toStdString();
    return {};
}

} // namespace sheet_testing
