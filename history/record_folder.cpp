/*
 * Names lessons' records and finds them on disk. A record's name is its id, shaped as id_form,
 * followed by ".txt". new_record_id builds such an id from the local start time and a random
 * 32-bit number. record_files lists the records' folder and, where that folder has the Chinese
 * name, the plain ASCII folder beside it as well. It keeps the regular files that have a record's
 * name and sorts them by name, so the oldest lesson comes first.
 */
#include "record_folder.h"

#include "path_text.h"
#include "file_calls.h"

#include "error.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace history {

namespace {

// "dddd-dd-dd dd.dd.dd hhhhhhhh": d a digit, h a lowercase hex digit.
constexpr char16_t id_form[] = u"dddd-dd-dd dd.dd.dd hhhhhhhh";
// The form less its terminating zero: 28 characters.
constexpr qsizetype id_length = sizeof id_form / sizeof id_form[0] - 1;

// 'd' takes any digit, 'h' a digit or a lowercase a to f, and any other form character only
// itself.
bool fits(QChar c, char16_t form)
{
    const char16_t u = c.unicode();
    if (form == 'd')
        return u >= '0' && u <= '9';
    if (form == 'h')
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f');
    return u == form;
}

bool is_regular(const std::string& folder, const platform::FolderEntry& entry);

// The name as it comes from the folder, before any decoding: a record's
// name is ASCII, and most entries of a crowded folder are not records.
bool is_record_bytes(std::string_view name)
{
    static constexpr std::string_view suffix = ".txt";  // record_suffix, as the folder gives it
    // A record's name is exactly 32 bytes: the 28 of the id and ".txt".
    if (name.size() != std::size_t(id_length) + suffix.size() || !name.ends_with(suffix))
        return false;
    for (qsizetype i = 0; i < id_length; ++i)
        if (!fits(QChar(char16_t(static_cast<unsigned char>(name[std::size_t(i)]))), id_form[i]))
            return false;
    return true;
}

// A record's name, and the folder it was found in.
using Found = std::pair<std::string, qsizetype>;

void list_records(const QString& folder, qsizetype which, std::vector<Found>& found)
{
    const std::string path = platform::path_bytes(folder).toStdString();
    const auto entries = platform::folder_entries(path);
    // A folder that is missing, or is no folder, has no records; any other failure to list it
    // throws.
    if (!entries && (errno == ENOENT || errno == ENOTDIR))
        return;
    if (!entries)
        throw scores::ScoreError(scores::Step::open, errno, "cannot list the records' folder " + path);
    for (const platform::FolderEntry& entry : *entries)
        if (is_record_bytes(entry.name) && is_regular(path, entry))
            found.emplace_back(entry.name, which);
}

QString base_name(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool is_regular(const std::string& folder, const platform::FolderEntry& entry)
{
    if (entry.kind != platform::FolderEntry::Kind::unknown)
        return entry.kind == platform::FolderEntry::Kind::regular;
    platform::Stat st {};
    // lstat does not follow a link, so a link to a record counts as no regular file.
    return platform::lstat(folder + "/" + entry.name, st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QString new_record_id(const Moment& started)
{
    const QString start = started.local().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const quint32 random = QRandomGenerator::system()->generate();
    // The random number is padded with zeros to 8 lowercase hex digits, so 0x1a2b becomes
    // "00001a2b" and every id has the same length.
    return start + QLatin1Char(' ') + QStringLiteral("%1").arg(random, 8, 16, QLatin1Char('0'));
}

bool is_record_name(const QString& file_name)
{
    // The name goes through its UTF-8 bytes, so any non-ASCII name fails on its length or its
    // bytes.
    return is_record_bytes(file_name.toStdString());
}

QString record_id_of(const QString& path)
{
    // Drops the last four characters, assuming the base name ends with the suffix, as every name
    // record_files gives does.
    return base_name(path).chopped(record_suffix.size());
}

QString record_folder_of(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A path with no slash lies in the current folder.
    return slash < 0 ? QStringLiteral(".") : path.left(slash);
}

QStringList record_folders(const QString& folder)
{
    if (base_name(folder) == record_folder_name)
        return {folder, plain_record_folder(folder)};
    return {folder};
}

QString plain_record_folder(const QString& folder)
{
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    // "scores/历史记录" gives "scores/chengzhang-history". With no slash, left(0) leaves just the
    // plain folder's name.
    return folder.left(slash + 1) + plain_record_folder_name;
}

QStringList record_files(const QString& folder)
{
    const QStringList folders = record_folders(folder);
    std::vector<Found> found;
    for (qsizetype which = 0; which < folders.size(); ++which)
        list_records(folders[which], which, found);
    // The pairs sort by name, then by folder index. A name found in both folders therefore appears
    // twice, the records' own folder first.
    std::sort(found.begin(), found.end());
    QStringList files;
    files.reserve(qsizetype(found.size()));
    for (const auto& [name, which] : found)
        files.append(folders[which] + QLatin1Char('/') + QLatin1String(name));
    return files;
}

} // namespace history
