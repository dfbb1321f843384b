#include "chinese_texts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace classroom {

namespace {

// The words of the file dialog's type column that Qt's Chinese file lacks
// (they moved to a class of their own in Qt 6).
class FileTypeWords final : public QTranslator {
public:
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        static const QHash<QByteArray, QString> words{
            {"Folder", QStringLiteral("文件夹")},
            // Qt's word on Windows, as Explorer says it.
            {"File Folder", QStringLiteral("文件夹")},
            {"Drive", QStringLiteral("驱动器")},
            {"Shortcut", QStringLiteral("快捷方式")},
            {"Unknown", QStringLiteral("未知")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return words.value(QByteArray(source));
    }
};

} // namespace

void install_chinese_texts()
{
    // Dates, sizes and file kinds in Qt's dialogs read as the texts do.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // One translator each for the whole run, kept after the application
    // object that they were installed in has gone (the failure box makes
    // its own).
    static FileTypeWords file_types;
    QCoreApplication::installTranslator(&file_types);
    static QTranslator qt_texts;
    if (qt_texts.isEmpty() &&
        !qt_texts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(&qt_texts);
}

} // namespace classroom
