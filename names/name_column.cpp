#include "name_column.h"

#include "name_checks.h"

#include <QRegularExpression>

#include <map>
#include <optional>

namespace names {

namespace {

// A number cell, or text written as a number (学号 kept as text): digits
// with a sign, a point and an exponent, never "Nan" or "Inf", which may be
// names.
bool is_number(const Cell& cell)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$"));
    return cell.number || number.match(trimmed(cell.text)).hasMatch();
}

// The filled cells of each row, by row number.
using Rows = std::map<int, std::vector<const Cell*>>;

Rows filled_rows(const Sheet& sheet)
{
    Rows rows;
    for (const Cell& cell : sheet.cells)
        if (!trimmed(cell.text).isEmpty())
            rows[cell.row].push_back(&cell);
    return rows;
}

// Title rows ("三年级二班名单", often a merged cell) stand above the table
// alone in their row, while the table's rows have more cells.
std::vector<const Cell*> title_rows(const Rows& rows)
{
    std::vector<const Cell*> titles;
    for (const auto& [number, cells] : rows) {
        if (cells.size() != 1)
            break;
        titles.push_back(cells.front());
    }
    if (titles.size() == rows.size())
        return {};
    return titles;
}

struct Choice {
    int column = 0;
    int first_row = 0;                // the first row of names
    const Cell* header = nullptr;
    std::vector<const Cell*> titles;  // skipped, with a note
    QString fault;
};

// The rows above the header are titles and remarks, noted by their first
// cell.
std::optional<Choice> header_choice(const Rows& rows)
{
    std::vector<const Cell*> above;
    for (const auto& [number, cells] : rows) {
        for (const Cell* cell : cells)
            if (!cell->number && is_names_header(cell->text))
                return Choice{cell->column, number + 1, cell, above, {}};
        above.push_back(cells.front());
    }
    return std::nullopt;
}

QString columns_words(const std::vector<int>& columns)
{
    QStringList words;
    for (int column : columns)
        words << column_letters(column) + QStringLiteral(" 列");
    return words.join(u'、');
}

// Without a header: the one column whose filled cells are mostly text that
// is not a number.
Choice text_column_choice(const Rows& rows)
{
    Choice choice;
    choice.titles = title_rows(rows);
    choice.first_row = choice.titles.empty() ? rows.begin()->first : choice.titles.back()->row + 1;
    std::map<int, std::pair<int, int>> counts;   // column: filled, text
    for (auto row = rows.lower_bound(choice.first_row); row != rows.end(); ++row)
        for (const Cell* cell : row->second) {
            auto& [filled, text] = counts[cell->column];
            ++filled;
            text += is_number(*cell) ? 0 : 1;
        }
    std::vector<int> text_columns;
    for (const auto& [column, count] : counts)
        if (count.second * 2 > count.first)
            text_columns.push_back(column);
    if (text_columns.size() == 1)
        choice.column = text_columns.front();
    else if (text_columns.empty())
        choice.fault = QStringLiteral("表格里没有写着名字的列（只有数字）；请在姓名那一列的第一格写上“姓名”");
    else
        choice.fault = QStringLiteral("表格里有几列文字（%1），不知道哪一列是姓名；请在姓名那一列的第一格写上“姓名”")
                           .arg(columns_words(text_columns));
    return choice;
}

QString taken_words(const Choice& choice, int last_row)
{
    QString words = column_letters(choice.column) + QStringLiteral(" 列");
    if (choice.header)
        words += QStringLiteral("（第 %1 行的表头“%2”）").arg(choice.header->row).arg(trimmed(choice.header->text));
    if (last_row >= choice.first_row)
        words += QStringLiteral("，第 %1 行到第 %2 行").arg(choice.first_row).arg(last_row);
    return words;
}

QString number_cause(const Cell& cell)
{
    return QStringLiteral("这一格是数字“%1”，不是名字").arg(quoted(trimmed(cell.text)));
}

} // namespace

NamesRead names_from_sheet(const QString& file, const Sheet& sheet, bool keep_order)
{
    const Rows rows = filled_rows(sheet);
    const std::optional<Choice> by_header = header_choice(rows);
    const Choice choice = by_header ? *by_header : rows.empty() ? Choice{} : text_column_choice(rows);
    if (!choice.fault.isEmpty())
        return {{}, {file + QStringLiteral(": ") + choice.fault}, {}};

    NameChecks checks(file, Place::row);
    for (const Cell* title : choice.titles)
        checks.note(title->row, QStringLiteral("“%1”在名字上面，是标题，不算名字").arg(quoted(trimmed(title->text))));
    // Row by row: the row's own faults, else its names cell.
    std::map<int, std::pair<std::vector<QString>, const Cell*>> taken;
    for (const auto& [number, cause] : sheet.row_faults)
        taken[number].first.push_back(cause);
    for (auto row = rows.lower_bound(choice.first_row); row != rows.end(); ++row)
        for (const Cell* cell : row->second)
            if (cell->column == choice.column)
                taken[row->first].second = cell;
    int last_row = 0;
    for (const auto& [number, row] : taken) {
        for (const QString& cause : row.first)
            checks.fault(number, cause);
        if (const Cell* cell = row.second) {
            last_row = number;
            if (!row.first.empty())
                continue;
            if (is_number(*cell))
                checks.fault(number, number_cause(*cell));
            else
                checks.take(number, cell->text);
        }
    }
    for (const QString& note : sheet.notes)
        checks.file_note(note);
    if (rows.empty())
        return checks.result(keep_order, sheet.how_read, QStringLiteral("表格是空的，里面没有名字"));
    return checks.result(keep_order, sheet.how_read + QStringLiteral("，") + taken_words(choice, last_row),
                         QStringLiteral("表格的 %1 列里没有名字").arg(column_letters(choice.column)));
}

} // namespace names
