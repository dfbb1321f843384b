#pragma once

#include <QString>
#include <QStringList>

namespace classes {

// The id a new class of this name gets, which the teacher never sees or
// types: "class-" and eight hex digits of the name's SHA-256, so that the
// same name always gets the same id; where an existing class already holds
// it, "-2", "-3" ... after it.
QString class_id_for(const QString& class_name, const QStringList& taken);

// Whether `text` has the form of such an id.
bool is_generated_id(const QString& text);

} // namespace classes
