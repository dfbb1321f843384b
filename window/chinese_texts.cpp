#include "chinese_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace classroom {

void install_chinese_texts()
{
    // One translator for the whole run, kept after the application object
    // that it was installed in has gone (the failure box makes its own).
    static QTranslator qt_texts;
    if (qt_texts.isEmpty() &&
        !qt_texts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(&qt_texts);
}

} // namespace classroom
