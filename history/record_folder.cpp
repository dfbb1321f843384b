#include "record_folder.h"

#include "error.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace history {

namespace {

// "dddd-dd-dd dd.dd.dd hhhhhhhh": d a digit, h a lowercase hex digit.
constexpr char16_t id_form[] = u"dddd-dd-dd dd.dd.dd hhhhhhhh";
constexpr qsizetype id_length = sizeof id_form / sizeof id_form[0] - 1;

bool fits(QChar c, char16_t form)
{
    const char16_t u = c.unicode();
    if (form == 'd')
        return u >= '0' && u <= '9';
    if (form == 'h')
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f');
    return u == form;
}

bool is_regular(const std::string& folder, const dirent& entry)
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::lstat((folder + "/" + entry.d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QString new_record_id(const Moment& started)
{
    const QString start = started.local().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const quint32 random = QRandomGenerator::system()->generate();
    return start + QLatin1Char(' ') + QStringLiteral("%1").arg(random, 8, 16, QLatin1Char('0'));
}

bool is_record_name(const QString& file_name)
{
    if (file_name.size() != id_length + record_suffix.size() || !file_name.endsWith(record_suffix))
        return false;
    for (qsizetype i = 0; i < id_length; ++i)
        if (!fits(file_name[i], id_form[i]))
            return false;
    return true;
}

QStringList record_files(const QString& folder)
{
    const std::string path = QFile::encodeName(folder).toStdString();
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    QStringList files;
    if (!dir && (errno == ENOENT || errno == ENOTDIR))
        return files;
    if (!dir)
        throw scores::ScoreError(scores::Step::open, errno, "cannot list the records' folder " + path);
    while (const dirent* entry = ::readdir(dir.get())) {
        const QString name = QFile::decodeName(entry->d_name);
        if (is_record_name(name) && is_regular(path, *entry))
            files.append(name);
    }
    std::sort(files.begin(), files.end());
    for (QString& name : files)
        name = folder + QLatin1Char('/') + name;
    return files;
}

} // namespace history
