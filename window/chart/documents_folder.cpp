/*
 * Finds the documents folder by reading XDG_DOCUMENTS_DIR from user-dirs.dirs under
 * XDG_CONFIG_HOME, or under ~/.config when that is unset or empty, and falls back to the home
 * folder.
 */
#include "documents_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace classroom {

namespace {

const QString home_word = QStringLiteral("$HOME");

QString user_dirs_file()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/user-dirs.dirs");
}

// The file is shell assignments: the last one counts, "$HOME" stands for
// the home folder.
QString named_folder(const QString& file_path)
{
    QFile file(file_path);
    // An unreadable or missing file gives an empty result, which ends in the home folder.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString key = QStringLiteral("XDG_DOCUMENTS_DIR=");
    QString found;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        // Only a pair of quotes at both ends is stripped; a lone quote stays.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // Only a leading $HOME is replaced, so "$HOME/Docs" becomes the home path followed by
        // "/Docs".
        if (value.startsWith(home_word))
            value = QDir::homePath() + value.mid(home_word.size());
        // Each matching line overwrites the one before, so the last assignment wins.
        found = value;
    }
    return found;
}

} // namespace

QString documents_folder()
{
    const QString named = named_folder(user_dirs_file());
    // A named path that does not exist or is not a folder falls back to the home folder.
    if (!named.isEmpty() && QFileInfo(named).isDir())
        return QDir::cleanPath(named);
    return QDir::homePath();
}

} // namespace classroom
