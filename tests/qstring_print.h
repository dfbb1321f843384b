#pragma once

#include <QString>

#include <ostream>

// Shows a QString as its text in test failures (found by GoogleTest at
// global scope, where QString lives).
void PrintTo(const QString& text, std::ostream* out);
