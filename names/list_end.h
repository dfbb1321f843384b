#pragma once

#include <QString>

namespace names {

// Whether a cell or line below the names belongs to what follows a list:
// totals, averages, signatures and remarks ("合计", "平均分", "班主任：刘老师",
// "制表：2025-3-1"). A name never holds a colon. "平均" alone may be a
// name (平 is a surname), so only outside the names columns is it a label.
bool is_after_list(const QString& text, bool in_names_column);

// The note of such a row or line, given its text (quoted short, as every
// note and fault quotes a cell).
QString after_list_note(const QString& text);

// The fault of such a text among the names, where it is no end of the list
// and cannot be left out: `here` is "这一行" or "这一格". No reader takes it
// for a name, so a class's stored names never hold one.
QString within_list_cause(const QString& text, const QString& here);

} // namespace names
