#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace names {

// One line of a names file as read, before it is judged.
struct RawLine {
    int number = 0;          // counted from 1
    QString text;            // without its line feed
    bool fits = true;        // false: bytes that are not of the file's encoding
    bool gb18030 = false;    // a misfit of a UTF-8 file whose bytes are GB18030
};

struct DecodedFile {
    QString encoding;   // as the notes name it, e.g. "UTF-8（带 BOM）"
    bool utf16 = false;
    std::vector<RawLine> lines;
    bool cut_short = false;   // more lines than `most_lines`: only those
};

// The most lines of a file decoded: a school's list has far fewer, and a
// file of empty lines must not become millions of them in memory.
constexpr int most_lines = 50000;

// Cuts the bytes into lines and decodes each: a byte-order mark decides
// UTF-8 or UTF-16; without one the file is UTF-8 when any line beyond
// ASCII is valid UTF-8 (a line pasted in from a GBK file must not turn
// every other name into nonsense), else GB18030. Lines that do not fit are
// marked.
DecodedFile decode_names_file(const QByteArray& bytes);

} // namespace names
