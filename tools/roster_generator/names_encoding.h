#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace roster_generation {

// One line of a names file as read, before it is judged.
struct RawLine {
    int number = 0;     // counted from 1
    QString text;       // without its line feed
    bool fits = true;   // false: bytes that fit no encoding the file may have
};

struct DecodedFile {
    QString encoding;   // as the build output names it, e.g. "UTF-8（带 BOM）"
    bool utf16 = false;
    std::vector<RawLine> lines;
};

// Cuts the bytes into lines and decodes each: a byte-order mark decides
// UTF-8 or UTF-16; without one the file is UTF-8 when every line is valid
// UTF-8, else GB18030 when every line is valid GB18030; else the one of the
// two that fits more lines, its misfits marked.
DecodedFile decode_names_file(const QByteArray& bytes);

} // namespace roster_generation
