#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace classroom {

// A table that could not be made into a file, for a reason of the table
// or the format rather than of the disk: `words` says it to the teacher.
class SheetError : public std::runtime_error {
public:
    SheetError(const std::string& report, QString words) : std::runtime_error(report), words_(std::move(words)) {}
    const QString& words() const { return words_; }

private:
    QString words_;
};

} // namespace classroom
