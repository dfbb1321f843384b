#include "class_store.h"

#include "path_text.h"

#include "class_error.h"
#include "class_id.h"
#include "class_place.h"
#include "error.h"
#include "folder_lock.h"
#include "menu_entry.h"
#include "names_text.h"
#include "user_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace classes {

namespace {

using Kind = ClassError::Kind;

QStringList class_ids()
{
    return QDir(classes_folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The settings of every class that has readable ones; its names unread.
std::vector<ClassRecord> records()
{
    std::vector<ClassRecord> found;
    for (const QString& id : class_ids()) {
        if (!is_class_id(id))
            continue;
        try {
            found.push_back(read_record(id));
        } catch (const ClassError&) {
            continue;
        }
    }
    return found;
}

// A class of unreadable settings, named by its id.
ClassRecord id_alone(const QString& id)
{
    ClassRecord record;
    record.id = id;
    record.name = id;
    return record;
}

// The parts made so far, removed again when a later one fails.
void undo(const QString& id, bool scores_folder_made, const QString& scores_folder)
{
    QFile::remove(menu_entry_path(id));
    QFile::remove(icon_path(id));
    QDir(class_folder(id)).removeRecursively();
    if (scores_folder_made)
        QDir().rmdir(scores_folder);
}

} // namespace

std::vector<ListedClass> list_classes()
{
    std::vector<ListedClass> listed;
    for (const QString& id : class_ids()) {
        if (!is_class_id(id))
            continue;
        ListedClass entry;
        try {
            entry.record = read_record(id);
            entry.names = read_names(id).size();
        } catch (const ClassError& e) {
            entry.fault = QString::fromStdString(e.what());
            // The settings' fault when no record was read, else the names'.
            entry.settings_damaged = entry.record.id.isEmpty();
            if (entry.settings_damaged)
                entry.record = id_alone(id);
        }
        listed.push_back(std::move(entry));
    }
    std::sort(listed.begin(), listed.end(),
              [](const ListedClass& a, const ListedClass& b) { return a.record.name < b.record.name; });
    return listed;
}

// A class's name before another's id: what a teacher or a script types is
// a name first.
std::optional<ClassRecord> find_class(const QString& name_or_id)
{
    const std::vector<ClassRecord> all = records();
    for (const bool by_name : {true, false})
        for (const ClassRecord& record : all)
            if ((by_name ? record.name : record.id) == name_or_id)
                return record;
    return std::nullopt;
}

std::optional<ClassRecord> find_removable(const QString& name_or_id)
{
    if (std::optional<ClassRecord> record = find_class(name_or_id))
        return record;
    if (is_class_id(name_or_id) && QFileInfo(class_folder(name_or_id)).isDir())
        return id_alone(name_or_id);
    return std::nullopt;
}

QString new_class_fault(const NewClass& wanted)
{
    if (const QString fault = names::class_fault(wanted.name); !fault.isEmpty())
        return fault;
    const std::vector<ClassRecord> existing = records();
    if (std::any_of(existing.begin(), existing.end(), [&](const ClassRecord& r) { return r.name == wanted.name; }))
        return QStringLiteral("已经有一个叫“%1”的班级了；请换一个名字，或者用“更新名单”为这个班级换名单").arg(wanted.name);
    if (is_generated_id(wanted.name))
        return QStringLiteral("班级名称“%1”和程序给班级起的代号一样，会和别的班级混淆；请换一个名字").arg(wanted.name);
    if (!wanted.school.isEmpty())
        return names::school_fault(wanted.school);
    return {};
}

namespace {

// Holds the teacher's classes still while one is made: two commands (or a
// command and the class window) making a class of the same name at once
// would each find the name free. The lock the score file's saves use, on
// the classes' folder.
scores::FolderLock hold_the_classes()
{
    make_folders(classes_folder());
    try {
        return scores::FolderLock(platform::path_bytes(classes_folder()).toStdString());
    } catch (const scores::ScoreError& e) {
        throw ClassError(Kind::system, classes_folder(), system_cause(e.error_number()));
    }
}

} // namespace

ClassRecord add_class(const NewClass& wanted, const QStringList& names, const QString& program,
                      const QByteArray& icon)
{
    if (const QString fault = new_class_fault(wanted); !fault.isEmpty())
        throw ClassError(Kind::refused, {}, fault);
    if (names.isEmpty())
        throw ClassError(Kind::refused, {}, QStringLiteral("名单里没有名字"));
    // Asked again while the classes are held: another command may have made
    // a class of this name since; none can until this one is written.
    const scores::FolderLock held = hold_the_classes();
    if (const QString fault = new_class_fault(wanted); !fault.isEmpty())
        throw ClassError(Kind::refused, {}, fault);
    ClassRecord record{class_id_for(wanted.name, class_ids()), wanted.name,
                       wanted.school, wanted.keep_order,
                       scores_folder_for(wanted.name)};
    // The documents folder is found, never made: one that is not there is
    // on a stick that is out or a network folder not mounted, and a class
    // made in its place on the computer's own disk would hide its scores.
    if (const QString documents = documents_folder(); !QFileInfo(documents).isDir())
        throw ClassError(Kind::system, documents,
                         QStringLiteral("“文档”文件夹不在了（可能在没有插上的 U 盘上，或者是没有连上的网络文件夹）；"
                                        "请插好 U 盘，再建立班级"));
    bool scores_folder_made = false;
    try {
        make_folders(class_folder(record.id));
        write_file(names_path(record.id), names_bytes(names));
        write_file(record_path(record.id), record_bytes(record));
        scores_folder_made = make_folders(record.scores_folder);
        make_folders(QFileInfo(icon_path(record.id)).path());
        write_file(icon_path(record.id), icon);
        write_menu_entry(record, program);
    } catch (const ClassError&) {
        undo(record.id, scores_folder_made, record.scores_folder);
        throw;
    }
    return record;
}

void replace_names(const ClassRecord& record, const QStringList& names)
{
    if (names.isEmpty())
        throw ClassError(Kind::refused, {}, QStringLiteral("名单里没有名字"));
    write_file(names_path(record.id), names_bytes(names));
}

void remove_class(const ClassRecord& record)
{
    // The menu entry first: a class half removed never stays in the menu.
    remove_file(menu_entry_path(record.id));
    remove_file(icon_path(record.id));
    remove_file(names_path(record.id));
    remove_file(record_path(record.id));
    if (!QDir(class_folder(record.id)).removeRecursively())
        throw ClassError(Kind::system, class_folder(record.id), QStringLiteral("文件夹无法删除"));
}

NamesChange names_change(const QStringList& before, const QStringList& after)
{
    const QSet<QString> old_names(before.begin(), before.end());
    const QSet<QString> new_names(after.begin(), after.end());
    NamesChange change;
    for (const QString& name : after)
        if (!old_names.contains(name))
            change.added << name;
    for (const QString& name : before)
        if (!new_names.contains(name))
            change.leaving << name;
    return change;
}

} // namespace classes
