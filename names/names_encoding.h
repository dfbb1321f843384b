#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace names {

// The encoding of a line whose bytes are not of the file's encoding, when
// they read as names in the other one (pasted in from another file).
enum class OtherEncoding { none, gb18030, utf8 };

// One line of a names file as read, before it is judged.
struct RawLine {
    int number = 0;          // counted from 1
    QString text;            // without its line feed
    bool fits = true;        // false: bytes that are not of the file's encoding
    OtherEncoding other = OtherEncoding::none;   // of a misfit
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
// UTF-8 or UTF-16; without one the file is read both as UTF-8 and as
// GB18030, and the reading that gives more Chinese names wins (a GBK name
// may well be valid UTF-8, "谢平" as "лƽ", so validity alone decides
// nothing), UTF-8 when they tie. Lines that do not fit the file's encoding
// are marked, and so are lines that are nonsense in it and names in the
// other: a file that mixes the two is a fault of those lines.
DecodedFile decode_names_file(const QByteArray& bytes);

// What a line of the other encoding is: "这一行是 GB18030/GBK 编码，文件的
// 其他行却是 UTF-8".
QString other_encoding_words(OtherEncoding other);

} // namespace names
