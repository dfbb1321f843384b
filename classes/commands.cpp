/*
 * Runs the class tool from the command line. dispatch picks add, update, remove or list from the
 * arguments; each command writes its words through say to stdout or stderr and returns 0 or
 * `refused`. run_command turns a ClassError that escapes any command into its message and a status
 * of 1 for system faults, else 2. add checks the options and the class name before it reads the
 * names file, and only then creates the class; update reads the stored names before it replaces
 * them, so it can report who came and who left.
 */
#include "commands.h"

#include "class_error.h"
#include "class_place.h"
#include "class_store.h"
#include "icon.h"
#include "names_reader.h"

#include <QFile>

#include <cstdio>
#include <optional>

namespace classes {

namespace {

const QString usage = QStringLiteral(
    "用法：\n"
    "  chengzhang-classes --add 名单文件 --class 班级名称 [--school 学校名称] [--keep-order]\n"
    "  chengzhang-classes --update 班级名称 名单文件\n"
    "  chengzhang-classes --remove 班级名称\n"
    "  chengzhang-classes --list\n"
    "不带参数时打开“成长记录 · 班级”窗口。");

// The exit status for refused input, kept apart from 1, which means a file could not be written or
// read.
constexpr int refused = 2;

void say(FILE* stream, const QString& line)
{
    // Each line is sent whole as UTF-8 with its newline, so the Chinese text reaches the terminal
    // or script intact.
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

void say_all(FILE* stream, const QStringList& lines)
{
    for (const QString& line : lines)
        say(stream, line);
}

struct AddOptions {
    QString file;
    NewClass wanted;
};

std::optional<AddOptions> add_options(const QStringList& arguments)
{
    AddOptions options;
    bool named = false;
    // Starts at 1 to skip the program name. Each option that takes a value consumes the next
    // argument, so "--class" given last, with nothing after it, falls to the else and refuses, as
    // does any unknown argument.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (option == QLatin1String("--keep-order"))
            options.wanted.keep_order = true;
        else if (option == QLatin1String("--add") && has_value)
            options.file = arguments[++i];
        else if (option == QLatin1String("--class") && has_value) {
            options.wanted.name = arguments[++i].trimmed();
            named = true;
        } else if (option == QLatin1String("--school") && has_value)
            options.wanted.school = arguments[++i].trimmed();
        else
            return std::nullopt;
    }
    // `named` records that --class was given even when its value trims to empty; new_class_fault
    // then judges the empty name.
    if (options.file.isEmpty() || !named)
        return std::nullopt;
    return options;
}

// The names of `file` as the class would take them, or their faults said.
std::optional<QStringList> checked_names(const QString& file, bool keep_order)
{
    const names::NamesRead read = names::read_names_file(file, keep_order, file);
    if (!read.ok()) {
        // A read that fails with no faults listed is a file without names, which gets a fault of
        // its own.
        say_all(stderr, read.faults.isEmpty() ? QStringList{file + QStringLiteral(": 文件里没有名字")} : read.faults);
        return std::nullopt;
    }
    // The reader's notes go to stdout because the names were still accepted.
    say_all(stdout, read.notes);
    return read.names;
}

int add(const QStringList& arguments, const QString& program)
{
    const std::optional<AddOptions> options = add_options(arguments);
    if (!options) {
        say(stderr, usage);
        return refused;
    }
    // The name is checked before the names file is read, so a taken or bad name is refused without
    // reading the file.
    if (const QString fault = new_class_fault(options->wanted); !fault.isEmpty()) {
        say(stderr, fault);
        return refused;
    }
    const std::optional<QStringList> names = checked_names(options->file, options->wanted.keep_order);
    if (!names)
        return refused;
    const ClassRecord record = add_class(options->wanted, *names, program, class_icon());
    say(stdout, QStringLiteral("已建立班级“%1”：%2 个名字，成绩保存在 %3")
                    .arg(record.name).arg(names->size()).arg(record.scores_folder));
    // The menu entry's path is printed on a line of its own, for scripts to pick up.
    say(stdout, menu_entry_path(record.id));
    return 0;
}

// The class the script names, or nullopt when it was said that there is none.
std::optional<ClassRecord> named_class(const QString& name)
{
    std::optional<ClassRecord> record = find_class(name);
    if (!record)
        say(stderr, QStringLiteral("没有叫“%1”的班级（--list 列出所有班级）").arg(name));
    return record;
}

// Where the scores stay; a class of damaged settings no longer says.
QString scores_kept(const ClassRecord& record)
{
    if (record.scores_folder.isEmpty())
        return QStringLiteral("成绩没有删除；用原来的班级名称再建一个班级，就会接着用原来的成绩");
    return QStringLiteral("成绩仍在 ") + record.scores_folder;
}

int update(const QString& name, const QString& file)
{
    const std::optional<ClassRecord> record = named_class(name);
    if (!record)
        return refused;
    const std::optional<QStringList> names = checked_names(file, record->keep_order);
    if (!names)
        return refused;
    QStringList before;
    try {
        before = read_names(record->id);
    } catch (const ClassError&) {
        // Names that are gone or damaged: every name of the new list is new.
    }
    // The change is worked out before replace_names overwrites the stored list that `before` came
    // from.
    const NamesChange change = names_change(before, *names);
    replace_names(*record, *names);
    say(stdout, QStringLiteral("新来的（%1）：%2").arg(change.added.size()).arg(change.added.join(u'、')));
    say(stdout, QStringLiteral("离开的（%1）：%2").arg(change.leaving.size()).arg(change.leaving.join(u'、')));
    say(stdout, QStringLiteral("班级“%1”现在有 %2 个名字；成绩没有改变，仍在 %3")
                    .arg(record->name).arg(names->size()).arg(record->scores_folder));
    return 0;
}

int remove(const QString& name)
{
    // Unlike named_class, find_removable also accepts the id of a class whose settings cannot be
    // read, so such a class can still be removed.
    const std::optional<ClassRecord> record = find_removable(name);
    if (!record) {
        say(stderr, QStringLiteral("没有叫“%1”的班级（--list 列出所有班级）").arg(name));
        return refused;
    }
    remove_class(*record);
    say(stdout, QStringLiteral("已删除班级“%1”的菜单项和名单；").arg(record->name) + scores_kept(*record));
    return 0;
}

// One line a class: name, number of names, scores folder, menu entry,
// separated by tabs for scripts. A class of damaged settings shows its id.
int list()
{
    for (const ListedClass& listed : list_classes()) {
        // Damaged settings take precedence; otherwise a class whose names read cleanly shows its
        // count, and one whose names have faults shows a note.
        const QString count = listed.settings_damaged ? QStringLiteral("设置已损坏")
                              : listed.fault.isEmpty() ? QString::number(listed.names)
                                                       : QStringLiteral("名单有问题");
        say(stdout, QStringList{listed.record.name, count, listed.record.scores_folder,
                                menu_entry_path(listed.record.id)}.join(u'\t'));
        // The fault goes to stderr after the class's line, so stdout keeps one tab-separated line
        // per class.
        if (!listed.fault.isEmpty())
            say(stderr, listed.fault);
    }
    return 0;
}

int dispatch(const QStringList& arguments, const QString& program)
{
    // value(1) gives an empty string when there is no second argument, so a bare call cannot index
    // past the list.
    const QString& command = arguments.value(1);
    const qsizetype count = arguments.size() - 1;
    // --add is looked for anywhere in the arguments, so its options may come in any order.
    if (arguments.contains(QLatin1String("--add")))
        return add(arguments, program);
    // `count` leaves out the program name: --update needs exactly a class and a file, and --remove
    // exactly a class.
    if (command == QLatin1String("--update") && count == 3)
        return update(arguments[2].trimmed(), arguments[3]);
    if (command == QLatin1String("--remove") && count == 2)
        return remove(arguments[2].trimmed());
    if (command == QLatin1String("--list") && count == 1)
        return list();
    say(stderr, usage);
    return refused;
}

} // namespace

bool is_command(const QStringList& arguments)
{
    // Any argument at all counts as a command, so unknown ones reach dispatch and get the usage
    // text instead of the window.
    return arguments.size() > 1;
}

int run_command(const QStringList& arguments, const QString& program)
{
    try {
        return dispatch(arguments, program);
    } catch (const ClassError& e) {
        say(stderr, QString::fromStdString(e.what()));
        // System faults give 1; refused, missing and damaged give 2.
        return e.kind() == ClassError::Kind::system ? 1 : refused;
    }
}

} // namespace classes
