// "导出表格…" in the chart window's toolbar, under the offscreen platform:
// its place after "保存图片…", the save dialog's folder, name and filters,
// the file written from the chart's own points, and the notice after an
// export and after a refused one. Every dialog is answered by a timer.
#include "module_loader.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <unistd.h>

using namespace classroom;

namespace {

// The chart's two points: the second name starts with = and its points are negative, so a CSV row
// must both guard the name and keep the sign.
const QList<ChartPoint> points = {{QStringLiteral("张三"), QStringLiteral("5"), 5},
                                  {QStringLiteral("=李四"), QStringLiteral("-3"), -3}};
// Every csv export must equal these bytes. Rows are numbered and ranked by points, 5 before -3,
// and lines end in CR LF. =李四 comes out as '=李四, so a spreadsheet shows it as text, not as a
// formula.
const QByteArray points_csv = "\xEF\xBB\xBF序号,姓名,分数,名次\r\n1,张三,5,1\r\n2,'=李四,-3,2\r\n";

// Opens and shows a chart window of the two points with the given heading; cleanup closes it after
// each case.
QWidget* open_chart(const TableHeading& heading)
{
    QWidget* chart = chart_facility().create_chart_window(points, heading, QGuiApplication::primaryScreen(),
                                                         export_through_sheets, {});
    chart->show();
    return chart;
}

QAction* tool(QWidget* chart, const QString& text)
{
    for (QAction* a : chart->findChild<QToolBar*>()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

QString default_path(QWidget* chart)
{
    QString path;
    // Calls the chart through the meta-object system by the method's name, so default_export_path
    // has to be invokable; if the call cannot be made, the empty path comes back.
    QMetaObject::invokeMethod(chart, "default_export_path", Q_RETURN_ARG(QString, path));
    return path;
}

bool export_to(QWidget* chart, const QString& path)
{
    bool written = false;
    QMetaObject::invokeMethod(chart, "export_to", Q_RETURN_ARG(bool, written), Q_ARG(QString, path));
    return written;
}

// The balloon the chart module shows: a plain-text tool-tip window.
QLabel* shown_balloon()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible() && label->windowType() == Qt::ToolTip)
            return label;
    return nullptr;
}

// The balloon's window colours: calm after a written export, warning after a refused one.
const QColor calm(0xe2, 0xf2, 0xe4);
const QColor warning(0xff, 0xf4, 0xc2);

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The filter chosen as the teacher chooses it, in the dialog's list.
void choose_filter(QFileDialog* dialog, const QString& filter)
{
    // The filter list of Qt's widget-based file dialog, found by its object name.
    auto* list = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(list);
    const int at = list->findText(filter);
    QVERIFY(at >= 0);
    list->setCurrentIndex(at);
    // setCurrentIndex alone emits no activated signal; both signals are emitted as a user's pick
    // would emit them, so the dialog switches to the filter, which the last line checks.
    emit list->activated(at);
    emit list->textActivated(filter);
    QCOMPARE(dialog->selectedNameFilter(), filter);
}

// Presses "导出表格…" and answers its dialog with `answer`, from a timer.
void press_export(QWidget* chart, const std::function<void(QFileDialog*)>& answer)
{
    bool answered = false;
    // The dialog is expected as the active modal widget while trigger() runs, so this zero timer
    // fires from inside the dialog's own event loop.
    QTimer::singleShot(0, chart, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog)
            answer(dialog);
        // Set only here: if the timer never found a dialog, the check after trigger() fails.
        answered = dialog != nullptr;
        // An answer that left the dialog open is rejected, so the modal loop ends and trigger()
        // returns.
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    tool(chart, QStringLiteral("导出表格…"))->trigger();
    QVERIFY2(answered, "no save dialog opened");
}

} // namespace

class ExportWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // The 文档 folder under the temporary home; the cancelled case expects it to stay empty.
    QString documents_;
    QTemporaryDir out_;

    // Writes the XDG user-dirs file the chart reads under the HOME set in initTestCase; Truncate
    // drops the lines of the case before.
    void configure_documents(const QByteArray& user_dirs)
    {
        QDir(home_.path()).mkpath(QStringLiteral(".config"));
        QFile file(home_.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(user_dirs);
    }

private slots:
    // Before any export of this process: the chart window comes without
    // the workbook library, which its first export loads with the sheets
    // module.
    void loads_the_workbook_library_only_to_export()
    {
#ifdef _WIN32
        QSKIP("the process's libraries are listed in /proc/self/maps on Linux only");
#endif
        QWidget* chart = open_chart({});
        // /proc/self/maps lists every file mapped into this process, so a library that is not yet
        // loaded does not appear in it.
        QVERIFY(!read_file(QStringLiteral("/proc/self/maps")).contains("libxlsxwriter"));
        QVERIFY(export_to(chart, out_.filePath(QStringLiteral("first.xlsx"))));
        const QByteArray maps = read_file(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.contains("libxlsxwriter"));
        QVERIFY(maps.contains("chengzhang-sheets"));
    }

    void initTestCase()
    {
        QVERIFY(home_.isValid() && out_.isValid());
        // HOME points at the temporary home and XDG_CONFIG_HOME is removed, so the user-dirs file
        // is read from home_/.config, where configure_documents writes it.
        qputenv("HOME", QFile::encodeName(home_.path()));
        qunsetenv("XDG_CONFIG_HOME");
        documents_ = home_.filePath(QStringLiteral("文档"));
        QVERIFY(QDir().mkpath(documents_));
        // 其他 must exist for the row that names it; 不在 is never made, so its row falls back to the
        // home folder.
        QVERIFY(QDir().mkpath(home_.filePath(QStringLiteral("其他"))));
#ifdef _WIN32
        // Windows' own file dialog is no widget the test can answer: these
        // cases answer Qt's, which the program shows where Windows has none.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
    }

    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // Lets the close events and what follows them run, so the next case starts with no chart
        // window or balloon shown.
        QTest::qWait(0);
    }

    void follows_save_picture()
    {
        QWidget* chart = open_chart({});
        const QList<QAction*> actions = chart->findChild<QToolBar*>()->actions();
        const qsizetype picture = actions.indexOf(tool(chart, QStringLiteral("保存图片…")));
        QVERIFY(picture >= 0);
        QCOMPARE(actions.value(picture + 1)->text(), QStringLiteral("导出表格…"));
    }

    // The documents folder as xdg-user-dir names it, the home folder where
    // nothing (or nothing there) is named; the class in the name.
    void offers_a_name_in_the_documents_folder_data()
    {
        QTest::addColumn<QByteArray>("user_dirs");
        QTest::addColumn<QString>("class_name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // The offered name ends in today's date in ISO form, e.g. 成长记录-三年级二班-YYYY-MM-DD.xlsx;
        // without a class, 成长记录 stands in the class's place.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTest::newRow("documents under home, a class")
            << QByteArray("# comment\nXDG_DOCUMENTS_DIR=\"$HOME/文档\"\n") << QStringLiteral("三年级二班") << "文档"
            << QStringLiteral("成长记录-三年级二班-%1.xlsx").arg(today);
        // When the file names the documents folder twice, the later line wins; an empty folder
        // column in the rows below means the home folder itself.
        QTest::newRow("the last of two, no class")
            << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/文档\"\nXDG_DOCUMENTS_DIR=\"$HOME/其他\"\n") << QString()
            << "其他" << QStringLiteral("成长记录-成长记录-%1.xlsx").arg(today);
        QTest::newRow("unconfigured") << QByteArray("XDG_MUSIC_DIR=\"$HOME/文档\"\n") << QString() << ""
                                      << QStringLiteral("成长记录-成长记录-%1.xlsx").arg(today);
        QTest::newRow("a folder that is not there") << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/不在\"\n") << QString()
                                                    << "" << QStringLiteral("成长记录-成长记录-%1.xlsx").arg(today);
    }

    void offers_a_name_in_the_documents_folder()
    {
#ifdef _WIN32
        QSKIP("the documents folder of the XDG user folders is Linux's; Windows names its own");
#endif
        QFETCH(QByteArray, user_dirs);
        QFETCH(QString, class_name);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        configure_documents(user_dirs);
        QWidget* chart = open_chart({QStringLiteral("测试小学"), class_name});
        // cleanPath makes the empty-folder rows compare as the home path itself.
        const QString expected = QDir::cleanPath(home_.filePath(folder)) + QLatin1Char('/') + name;
        QCOMPARE(default_path(chart), expected);
        QString directory, selected;
        QStringList filters;
        press_export(chart, [&](QFileDialog* dialog) {
            directory = dialog->directory().absolutePath();
            selected = dialog->selectedFiles().value(0);
            filters = dialog->nameFilters();
        });
        QCOMPARE(directory, QDir::cleanPath(home_.filePath(folder)));
        QCOMPARE(selected, expected);
        QCOMPARE(filters, (QStringList{QStringLiteral("Excel 表格 (*.xlsx)"), QStringLiteral("CSV 文本 (*.csv)")}));
        QVERIFY(!shown_balloon());
    }

    // The chosen file holds the chart's points; a calm notice says where.
    void export_through_the_dialog_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("xlsx") << "Excel 表格 (*.xlsx)" << "班级.xlsx" << "班级.xlsx";
        QTest::newRow("csv") << "CSV 文本 (*.csv)" << "班级.csv" << "班级.csv";
        // Typed without a suffix, the name takes the suffix of the chosen filter: 无后缀 becomes
        // 无后缀.csv.
        QTest::newRow("csv filter, no suffix typed") << "CSV 文本 (*.csv)" << "无后缀" << "无后缀.csv";
    }

    void export_through_the_dialog()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // The dialog opens in 文档; the answer moves it to out_ before choosing the file.
        configure_documents("XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
        QWidget* chart = open_chart({QStringLiteral("测试小学"), QStringLiteral("三年级二班")});
        press_export(chart, [&](QFileDialog* dialog) {
            choose_filter(dialog, filter);
            dialog->setDirectory(out_.path());
            dialog->selectFile(typed);
            // accept is called through QDialog, where it is public; being virtual, the call still
            // runs the file dialog's own accept.
            static_cast<QDialog*>(dialog)->accept();
        });
        const QString path = out_.filePath(written);
        const QByteArray bytes = read_file(path);
        if (written.endsWith(QStringLiteral(".csv")))
            QCOMPARE(bytes, points_csv);
        else
            QVERIFY2(bytes.startsWith("PK\x03\x04"), "no workbook written");
        QLabel* balloon = shown_balloon();
        QVERIFY(balloon);
        QCOMPARE(balloon->text(), QStringLiteral("表格已经导出到 ") + path);
        QCOMPARE(balloon->palette().color(QPalette::Window), calm);
        QVERIFY(QFile::remove(path));
    }

    void a_cancelled_dialog_writes_nothing()
    {
        configure_documents("XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
        QWidget* chart = open_chart({});
        press_export(chart, [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(QDir(documents_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QVERIFY(!shown_balloon());
    }

    // A folder inside a file: refused whoever runs the test, root too.
    void a_refused_folder_shows_why_in_the_dialog()
    {
        QFile plain(out_.filePath(QStringLiteral("普通文件")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QWidget* chart = open_chart({});
        // A path through a plain file can never be created, whatever the user's rights.
        const QString path = plain.fileName() + QStringLiteral("/班级.xlsx");
        press_export(chart, [&](QFileDialog* dialog) {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
        QLabel* balloon = shown_balloon();
        QVERIFY(balloon);
        QCOMPARE(balloon->text(), QStringLiteral("没有导出表格：%1 不是一个文件夹。").arg(plain.fileName()));
        QCOMPARE(balloon->palette().color(QPalette::Window), warning);
        QVERIFY(!QFile::exists(path));
    }

    // Permission bits stop everyone but root: run as nobody by CTest.
    void a_read_only_folder_is_refused()
    {
#ifdef _WIN32
        QSKIP("a folder's read-only attribute stops no writer on Windows");
#else
        // Root passes permission bits, so this case only proves something for an ordinary user.
        if (::geteuid() == 0)
            QSKIP("root ignores permission bits; export_window_tests_as_nobody runs this");
#endif
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        QWidget* chart = open_chart({});
        const QString path = folder.filePath(QStringLiteral("班级.csv"));
        QVERIFY(!export_to(chart, path));
        QLabel* balloon = shown_balloon();
        QVERIFY(balloon);
        QCOMPARE(balloon->text(), QStringLiteral("没有导出表格：没有权限在这个文件夹里写文件（%1）。").arg(folder.path()));
        QCOMPARE(balloon->palette().color(QPalette::Window), warning);
        // Write is given back to the owner before the folder is listed and later removed by
        // QTemporaryDir.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }
};

QTEST_MAIN(ExportWindowTest)

#include "export_window_test.moc"
