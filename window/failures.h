#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace classroom {

// A points text that "记录" turned down, with the text as it was typed: the
// notice quotes it back to the teacher.
class RejectedText : public std::runtime_error {
public:
    RejectedText(const std::string& report, QString typed)
        : std::runtime_error(report), typed_(std::move(typed)) {}
    const QString& typed() const { return typed_; }

private:
    QString typed_;
};

// The chart module could not be loaded; `loader_text` is the loader's own
// reason, for whoever helps the teacher.
class ChartUnavailable : public std::runtime_error {
public:
    ChartUnavailable(const std::string& report, QString loader_text)
        : std::runtime_error(report), loader_text_(std::move(loader_text)) {}
    const QString& loader_text() const { return loader_text_; }

private:
    QString loader_text_;
};

} // namespace classroom
