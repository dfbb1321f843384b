#pragma once

// A text as one field of a record line: raw UTF-8 where it can be (so that
// Chinese names read as they are), escaped where a byte would break the
// line or hide in it: "\\", "\t", "\n", "\r", "\xHH" for the other control
// characters, "\uDXXX" for a lone UTF-16 surrogate. Every text has exactly
// one field form.

#include <QString>

#include <string>
#include <string_view>

namespace history {

void append_field(std::string& line, const QString& text);

// Whether `bytes` is well-formed UTF-8 (no surrogates, no overlong forms).
bool is_utf8(std::string_view bytes);
// Whether UTF-8 `field` is the field form of some text.
bool is_field(std::string_view field);
// The text of a field that is_field accepted.
QString field_text(std::string_view field);

// "-"? digits, any length: points and totals.
bool is_decimal(std::string_view field);

} // namespace history
