/*
 * Test helpers that move awards between three forms: Given as the test types them, Kept as decimal
 * text, and the score table, score file and record files the program leaves. give() runs awards
 * through the table's add-points rule and writes down each total, producing the expected values.
 * kept_in() and records_of() read the record back for comparison with them. listed() and
 * label_of() rebuild what the window should show. file_difference() reduces a score file check to
 * one string that is empty on a match.
 */
#include "lesson_awards.h"

#include "failure_words.h"
#include "listing.h"
#include "name.h"
#include "record_folder.h"
#include "score_file.h"
#include "support.h"

#include <optional>
#include <stdexcept>

namespace window_driving {

std::ostream& operator<<(std::ostream& out, const Kept& kept)
{
    // The name is printed through scores::quoted_form on its decoded Name, so a failure message
    // shows it as the score code quotes names.
    return out << '{' << scores::quoted_form(name_of(kept.name)) << ' ' << kept.points << " -> " << kept.total
               << '}';
}

std::string label_of(const Kept& kept)
{
    // Name and total with nothing between them, as in "张伟8" for total "8".
    return kept.name + kept.total;
}

std::vector<Kept> give(scores::ScoreTable& table, const std::vector<Given>& given)
{
    std::vector<Kept> kept;
    for (const Given& award : given) {
        // The total is turned into text at once, because a later award to the same name changes
        // it: 5 and then 3 for one name keep totals "5" and "8".
        const mpz_class& total = table.add_points(name_of(award.name), award.points);
        kept.push_back({award.name, scores::decimal_form(award.points), scores::decimal_form(total)});
    }
    return kept;
}

std::vector<Kept> kept_in(const history::RecordFile& record)
{
    std::vector<Kept> kept;
    for (const history::Award& award : record.awards)
        kept.push_back({award.name.toStdString(), award.points.toStdString(), award.total.toStdString()});
    return kept;
}

std::string misnumbered(const history::RecordFile& record)
{
    // Numbers must run 1, 2, 3 and so on; awards numbered 1, 2, 4 give "award 3 is numbered 4",
    // and a record with no awards gives "".
    for (qsizetype i = 0; i < record.awards.size(); ++i)
        if (record.awards[i].number != std::uint64_t(i + 1))
            return "award " + std::to_string(i + 1) + " is numbered " + std::to_string(record.awards[i].number);
    return {};
}

scores::Name name_of(const std::string& utf8)
{
    scores::Name name;
    // Any result other than npos throws, so a malformed name stops the test instead of becoming a
    // partial Name.
    if (scores::decode_utf8(utf8, name) != std::string::npos)
        throw std::runtime_error("not UTF-8: " + utf8);
    return name;
}

scores::ScoreTable table_of(const std::vector<std::pair<std::string, std::string>>& rows)
{
    scores::ScoreTable table;
    for (const auto& [name, total] : rows)
        table.set(name_of(name), mpz_class(total));
    return table;
}

std::string signed_points(const std::string& decimal)
{
    // "5" becomes "+5", "0" becomes "+0", and "-2" stays as it is.
    return decimal.starts_with('-') ? decimal : '+' + decimal;
}

std::vector<std::pair<std::string, std::string>> listed(const std::vector<Kept>& kept)
{
    std::vector<std::pair<std::string, std::string>> list;
    const auto shown = [](const std::string& text) {
        return classroom::shortened_text(QString::fromStdString(text)).toStdString();
    };
    for (const Kept& award : kept)
        list.emplace_back(shown(award.name), shown(signed_points(award.points)));
    return list;
}

std::string file_difference(const std::string& path, const scores::ScoreTable& expected)
{
    try {
        const std::optional<scores::ScoreTable> read = scores::read_score_file(path);
        // An absent file and a file that differs each give a message rather than an exception.
        return read ? testing_support::first_difference(*read, expected) : "no score file at " + path;
    } catch (const scores::ScoreError& e) {
        // A file the reader refuses turns into its error text, so it counts as a difference
        // instead of ending the test.
        return e.what();
    }
}

std::vector<std::string> records_of(const std::string& folder)
{
    std::vector<std::string> files;
    const QString records = QString::fromStdString(folder) + QLatin1Char('/') + history::record_folder_name;
    for (const QString& file : history::record_files(records))
        files.push_back(file.toStdString());
    return files;
}

} // namespace window_driving
