#include "name_column.h"

#include "list_end.h"
#include "name_checks.h"

#include <QRegularExpression>

#include <algorithm>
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
    std::vector<int> columns;         // left to right
    int first_row = 0;                // the first row of names
    std::vector<const Cell*> headers; // of each column, when there is a header row
    std::vector<const Cell*> titles;  // skipped, with a note
    QString fault;
};

// Every names header of the first row that holds one: a list printed in
// two halves side by side has two. The rows above the header are titles
// and remarks, noted by their first cell.
std::optional<Choice> header_choice(const Rows& rows)
{
    std::vector<const Cell*> above;
    for (const auto& [number, cells] : rows) {
        Choice choice{{}, number + 1, {}, above, {}};
        for (const Cell* cell : cells)
            if (!cell->number && is_names_header(cell->text))
                choice.headers.push_back(cell);
        if (!choice.headers.empty()) {
            std::sort(choice.headers.begin(), choice.headers.end(),
                      [](const Cell* a, const Cell* b) { return a->column < b->column; });
            for (const Cell* header : choice.headers)
                choice.columns.push_back(header->column);
            return choice;
        }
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
        choice.columns = text_columns;
    else if (text_columns.empty())
        choice.fault = QStringLiteral("表格里没有写着名字的列（只有数字）；请在姓名那一列的第一格写上“姓名”");
    else
        choice.fault = QStringLiteral("表格里有几列文字（%1），不知道哪一列是姓名；请在姓名那一列的第一格写上“姓名”")
                           .arg(columns_words(text_columns));
    return choice;
}

bool in_names_column(const Choice& choice, const Cell& cell)
{
    return std::find(choice.columns.begin(), choice.columns.end(), cell.column) != choice.columns.end();
}

// The rows after the list, from the bottom up: the rows of totals,
// signatures and remarks, and the rows between them without a names cell,
// up to the last row of a name. A label among the names stays a name.
std::map<int, QString> after_list_rows(const Rows& rows, const Choice& choice)
{
    std::map<int, QString> after;
    for (auto row = rows.rbegin(); row != rows.rend() && row->first >= choice.first_row; ++row) {
        const auto& cells = row->second;
        const bool label = std::any_of(cells.begin(), cells.end(), [&](const Cell* cell) {
            return is_after_list(cell->text, in_names_column(choice, *cell));
        });
        const bool names_cell = std::any_of(cells.begin(), cells.end(), [&](const Cell* cell) { return in_names_column(choice, *cell); });
        if (!label && names_cell)
            break;
        if (label) {
            QStringList texts;
            for (const Cell* cell : cells)
                texts << trimmed(cell->text);
            after[row->first] = texts.join(u' ');
        }
    }
    return after;
}

QString header_words(const Choice& choice)
{
    if (choice.headers.empty())
        return {};
    QStringList texts;
    for (const Cell* header : choice.headers)
        if (const QString text = QStringLiteral("“%1”").arg(trimmed(header->text)); !texts.contains(text))
            texts << text;
    const int row = choice.headers.front()->row;
    if (choice.headers.size() == 1)
        return QStringLiteral("（第 %1 行的表头%2）").arg(row).arg(texts.join(u'、'));
    return QStringLiteral("（第 %1 行的 %2 个表头%3：名单分成 %2 栏，先读左边的栏）")
        .arg(row).arg(choice.headers.size()).arg(texts.join(u'、'));
}

QString taken_words(const Choice& choice, int last_row)
{
    QString words = columns_words(choice.columns) + header_words(choice);
    if (last_row >= choice.first_row)
        words += QStringLiteral("，第 %1 行到第 %2 行").arg(choice.first_row).arg(last_row);
    return words;
}

// A names cell: a number, a label of a list's end among the names (never
// a name), or a name.
void take_cell(NameChecks& checks, int row, const Cell& cell)
{
    if (is_number(cell))
        checks.fault(row, QStringLiteral("这一格是数字“%1”，不是名字").arg(quoted(trimmed(cell.text))));
    else if (is_after_list(cell.text, true))
        checks.fault(row, within_list_cause(trimmed(cell.text), QStringLiteral("这一格")));
    else
        checks.take(row, cell.text);
}

// A row as taken: the faults of its reading, its cells in the names
// columns.
struct TakenRow {
    std::vector<QString> faults;
    std::map<int, const Cell*> cells;
};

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
    const std::map<int, QString> after = after_list_rows(rows, choice);
    for (const auto& [number, text] : after)
        checks.note(number, after_list_note(text));
    std::map<int, TakenRow> taken;
    for (const auto& [number, cause] : sheet.row_faults)
        taken[number].faults.push_back(cause);
    for (auto row = rows.lower_bound(choice.first_row); row != rows.end(); ++row)
        if (!after.contains(row->first))
            for (const Cell* cell : row->second)
                if (in_names_column(choice, *cell))
                    taken[row->first].cells[cell->column] = cell;
    // Column by column, each from the top: a list in two halves keeps its
    // order. A row's own faults come with its first column.
    int last_row = 0;
    for (std::size_t k = 0; k < std::max<std::size_t>(choice.columns.size(), 1); ++k)
        for (const auto& [number, row] : taken) {
            if (k == 0)
                for (const QString& cause : row.faults)
                    checks.fault(number, cause);
            const auto cell = k < choice.columns.size() ? row.cells.find(choice.columns[k]) : row.cells.end();
            if (cell == row.cells.end())
                continue;
            last_row = std::max(last_row, number);
            if (!row.faults.empty())
                continue;
            take_cell(checks, number, *cell->second);
        }
    for (const QString& note : sheet.notes)
        checks.file_note(note);
    if (rows.empty())
        return checks.result(keep_order, sheet.how_read, QStringLiteral("表格是空的，里面没有名字"));
    return checks.result(keep_order, sheet.how_read + QStringLiteral("，") + taken_words(choice, last_row),
                         QStringLiteral("表格的 %1里没有名字").arg(columns_words(choice.columns)));
}

} // namespace names
