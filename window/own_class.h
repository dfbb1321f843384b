#pragma once

#include "name.h"

#include <QString>

#include <optional>
#include <string>

namespace classroom {

// A class made in the class window, when the program runs for one: its
// roster text (the four pieces of its names, as a class's build writes
// them), the banner's school name in UTF-8 and the class's name.
struct OwnClass {
    scores::Name roster_text;
    std::string school;
    QString name;
};
inline std::optional<OwnClass> own_class;

} // namespace classroom
