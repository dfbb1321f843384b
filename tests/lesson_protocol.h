#pragma once

// The lines between the lesson window driver and its tests: fields
// separated by single blanks, each field with its blanks, controls, DEL
// and percent signs written as %XX, so that any text (empty, all blanks,
// a line break, markup) is one field of one line. Other bytes, UTF-8
// included, stand as they are, so that a failure shows the names readably.

#include <string>
#include <string_view>
#include <vector>

namespace lesson_protocol {

inline bool needs_escape(unsigned char byte)
{
    return byte <= 0x20 || byte == 0x7f || byte == '%';
}

inline std::string escaped(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!needs_escape(byte)) {
            out += c;
            continue;
        }
        out += '%';
        out += digits[byte >> 4];
        out += digits[byte & 0xf];
    }
    return out;
}

inline int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A percent sign without two hex digits after it stands for itself.
inline std::string unescaped(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const int high = field[i] == '%' && i + 2 < field.size() ? hex_value(field[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(field[i + 2]) : -1;
        if (low < 0) {
            out += field[i];
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// The line's fields, unescaped.
inline std::vector<std::string> fields_of(std::string_view line)
{
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t blank = line.find(' ', start);
        fields.push_back(unescaped(line.substr(start, blank - start)));
        if (blank == std::string_view::npos)
            return fields;
        start = blank + 1;
    }
}

// The line of these fields, each escaped, without its line end.
inline std::string line_of(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += escaped(fields[i]);
    }
    return line;
}

} // namespace lesson_protocol
