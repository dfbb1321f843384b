#pragma once

#include "class_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace classes {

// A class as the list shows it: its settings, how many names it has, and
// what is wrong with its names when they cannot be read. A class whose
// settings cannot be read has its id for its name and nothing else; it can
// only be removed.
struct ListedClass {
    ClassRecord record;
    qsizetype names = 0;
    QString fault;
    bool settings_damaged = false;
};

// Every class of this user, in the order of their names.
std::vector<ListedClass> list_classes();

// The class whose name (or id) is `name_or_id`, of readable settings.
std::optional<ClassRecord> find_class(const QString& name_or_id);

// The same, or a class of damaged settings by its id: a record of the id
// alone (its name the id, its scores folder unknown), enough to remove it.
std::optional<ClassRecord> find_removable(const QString& name_or_id);

// A new class as the teacher describes it.
struct NewClass {
    QString name;
    QString school;          // empty: the banner carries the class's name
    bool keep_order = false;
};

// Why this class cannot be made, or an empty text: the name rules of the
// build's --class, a class of the same name, the school's rules.
QString new_class_fault(const NewClass& wanted);

// Makes the class: its names and settings, its scores folder (kept as it is
// when it exists, a class of that name made before) inside the documents
// folder, which must be there, its icon and, last, its menu entry, which
// starts `program`. Returns the class as made.
// Throws ClassError; what was made before a failure is removed again.
ClassRecord add_class(const NewClass& wanted, const QStringList& names, const QString& program,
                      const QByteArray& icon);

// Replaces the class's names. The score file is never touched.
void replace_names(const ClassRecord& record, const QStringList& names);

// Removes the class's menu entry, icon, names and settings; its scores
// folder stays where it is. A record of the id alone is enough.
void remove_class(const ClassRecord& record);

// Who a new names list adds and who leaves, each in its list's order.
struct NamesChange {
    QStringList added;
    QStringList leaving;
};
NamesChange names_change(const QStringList& before, const QStringList& after);

} // namespace classes
