#include "class_place.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Where a class lives on Linux: the desktop's folders for this user (XDG).

namespace classes {

namespace {

QString home()
{
    return QDir::homePath();
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder.
QString base_folder(const char* variable, const QString& under_home)
{
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? value : home() + u'/' + under_home;
}

// A user-dirs.dirs value as the shell reads it: the quotes dropped, $HOME
// replaced, a backslash taking the next character as it is.
QString shell_value(QStringView raw)
{
    QString value;
    bool quoted = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && i + 1 < raw.size()) {
            value += raw[++i];
        } else if (raw.mid(i).startsWith(u"${HOME}")) {
            value += home();
            i += 6;
        } else if (raw.mid(i).startsWith(u"$HOME")) {
            value += home();
            i += 4;
        } else if (!quoted && c.isSpace()) {
            break;
        } else {
            value += c;
        }
    }
    return value;
}

// The last XDG_DOCUMENTS_DIR that user-dirs.dirs sets, or empty.
QString configured_documents()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QFile dirs((config.isEmpty() ? home() + QStringLiteral("/.config") : config) + QStringLiteral("/user-dirs.dirs"));
    if (!dirs.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression line(QStringLiteral("^\\s*XDG_DOCUMENTS_DIR=(.*)$"));
    QString value;
    for (const QByteArray& bytes : dirs.readAll().split('\n'))
        if (const auto match = line.match(QString::fromUtf8(bytes)); match.hasMatch())
            value = shell_value(match.capturedView(1));
    return value;
}

} // namespace

QString documents_folder()
{
    QString documents = configured_documents();
    if (documents.isEmpty())
        documents = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    if (documents.isEmpty())
        return QDir::cleanPath(home());
    // The launcher makes a relative folder where the menu starts it: home.
    return QDir::cleanPath(QDir(home()).absoluteFilePath(documents));
}

QString classes_folder()
{
    return base_folder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/chengzhang/classes");
}

QString menu_entry_path(const QString& id)
{
    return base_folder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/applications/") +
           desktop_id(id) + QStringLiteral(".desktop");
}

QString icon_path(const QString& id)
{
    return base_folder("XDG_DATA_HOME", QStringLiteral(".local/share")) +
           QStringLiteral("/icons/hicolor/scalable/apps/") + desktop_id(id) + QStringLiteral(".svg");
}

QString scores_folder_for(const QString& class_name)
{
    return documents_folder() + QStringLiteral("/成长记录/") + class_name;
}

} // namespace classes
