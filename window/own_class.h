#pragma once

#include "name.h"

#include <QString>

#include <optional>
#include <string>

namespace classroom {

// A class made in the class window, when the program runs for one: its
// roster text (the four pieces of its names, as a class's build writes
// them), its school's name in UTF-8 (empty when the teacher gave none) and
// the class's name.
struct OwnClass {
    scores::Name roster_text;
    std::string school;
    QString name;
};
inline std::optional<OwnClass> own_class;

// The name the class's banner carries, in UTF-8: its school's, or the
// class's own where the teacher gave no school.
inline std::string banner_name(const OwnClass& own)
{
    return own.school.empty() ? own.name.toStdString() : own.school;
}

} // namespace classroom
