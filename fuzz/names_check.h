#pragma once

// What every names file's reading must give, whatever the bytes: a file
// without faults has names, each once, none empty or with white space
// inside; a file with faults names every fault after its file.
#include "names_text.h"

#include <QSet>

#include <cstdlib>

inline void check_names_read(const names::NamesRead& read, const QString& file)
{
    for (const QString& fault : read.faults)
        if (!fault.startsWith(file + u':'))
            std::abort();
    if (!read.faults.isEmpty())
        return;
    if (read.names.isEmpty())
        std::abort();
    QSet<QString> seen;
    for (const QString& name : read.names) {
        if (name.isEmpty() || name.contains(u' ') || name.contains(u'\n') || seen.contains(name))
            std::abort();
        seen.insert(name);
    }
}
