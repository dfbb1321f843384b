// Qt's own words as the teacher reads them once the program installs its
// Chinese: buttons of Qt's dialogs, the file dialog's kinds and dates.
#include "chinese_texts.h"

#include <QAbstractFileIconProvider>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtTest>

class ChineseTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { classroom::install_chinese_texts(); }

    void qt_words_are_chinese()
    {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        // Not in Qt's own Chinese file.
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
        // Other words of that class stay untouched.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Something else"),
                 QStringLiteral("Something else"));
    }

    void dates_read_in_chinese()
    {
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 16), QLocale::LongFormat), QStringLiteral("2026年12月16日星期三"));
    }
};

QTEST_MAIN(ChineseTextsTest)
#include "chinese_texts_test.moc"
