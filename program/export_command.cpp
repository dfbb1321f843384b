#include "export_command.h"

#include "module_loader.h"
#include "chart_points.h"
#include "class_start.h"
#include "console.h"
#include "failure_words.h"
#include "program.h"
#include "readable_history.h"
#include "record_folder.h"
#include "score_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace classroom {

namespace {

// Qt Core alone: the sheets module's path is found from the program's own,
// and nothing here opens a display.
int core_argc = 1;
char core_name[] = CHENGZHANG_PROGRAM;
char* core_argv[] = {core_name, nullptr};

// One line, whatever the words hold.
int fail(QString words)
{
    words.replace(QLatin1Char('\n'), QLatin1Char(' '));
    report(words.toStdString());
    return 1;
}

int fail_before_export(const QString& words)
{
    return fail(QStringLiteral("没有导出表格：") + words);
}

// Whether a score file was found: without one the table is the roster's,
// each at 0, as the window would start.
bool read_table()
{
    build_roster_and_table();
    auto loaded = scores::read_score_file();
    if (loaded)
        chengji = std::move(*loaded);
    return loaded.has_value();
}

// Run in the wrong folder, the command still exports: a sheet of zeros,
// said in so many words, so that nobody takes it for the class's scores.
void tell_no_score_file()
{
    report((QStringLiteral("注意：%1 里没有成绩文件 %2，导出的是名单上的 %3 人，每人 0 分。")
                .arg(QDir::currentPath(), QString::fromStdString(scores::score_file_name))
                .arg(chengji.size()))
               .toStdString());
}

// The history of the scores folder the table came from (the current
// folder, as for the score file); no lesson of this command runs.
history::History read_records()
{
    return history::read_history(QDir::currentPath() + QLatin1Char('/') + history::record_folder_name, {});
}

// A relative `path` names a file of the folder the command ran in, not of
// the class's scores folder that it then goes into.
int export_to(const QString& path, const std::optional<QString>& class_id)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    QCoreApplication app(core_argc, core_argv);
    bool found = false;
    try {
        if (class_id)
            enter_class(*class_id);
        found = read_table();
    } catch (const std::exception& e) {
        return fail_before_export(start_up_failure_words(e));
    }
    try {
        QString unread;
        const history::History history = readable_history(read_records, &unread);
        const QString failure = sheet_facility().export_table(chart_points(), table_heading(), history, target);
        if (!failure.isEmpty())
            return fail(failure);
        if (!found)
            tell_no_score_file();
        if (!unread.isEmpty())
            report(QStringLiteral("注意：成长记录读不出来，表格里的“明细”和“每周”是空的（%1）。").arg(unread).toStdString());
        return 0;
    } catch (const std::exception& e) {
        return fail_before_export(action_failure_words(e));
    }
}

} // namespace

int export_command(const QString& file, const std::optional<QString>& class_id)
{
    prepare_standard_streams();
    if (file.isEmpty())
        return fail_before_export(QStringLiteral("请写出要导出的文件，例如：%1 --export 成绩.xlsx（或 成绩.csv）")
                                      .arg(QStringLiteral(CHENGZHANG_PROGRAM)));
    return export_to(file, class_id);
}

} // namespace classroom
