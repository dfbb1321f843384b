#pragma once

#include <QFileDevice>
#include <QString>

#include <cstdint>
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

// The program's modules, each loaded at its first use.
enum class Module : std::uint8_t {
    chart,   // the chart window ("成长看得见")
    sheets,  // the export command's spreadsheets
};

// A module could not be loaded from `path`; the report holds the loader's
// own reason, for whoever helps the teacher.
class ModuleUnavailable : public std::runtime_error {
public:
    ModuleUnavailable(const std::string& report, Module module, QString path)
        : std::runtime_error(report), module_(module), path_(std::move(path)) {}
    Module module() const { return module_; }
    const QString& path() const { return path_; }

private:
    Module module_;
    QString path_;
};

// A file read or written through Qt (QFile, QSaveFile) failed: its path and
// Qt's kind of failure word it; the report adds Qt's own text.
class FileFailure : public std::runtime_error {
public:
    FileFailure(QString path, QFileDevice::FileError kind, const QString& qt_text)
        : std::runtime_error((path + QStringLiteral(": ") + qt_text).toStdString()), path_(std::move(path)),
          kind_(kind) {}
    const QString& path() const { return path_; }
    QFileDevice::FileError kind() const { return kind_; }

private:
    QString path_;
    QFileDevice::FileError kind_;
};

// Something was thrown that is no std::exception: it still ends the action
// or the start-up with the teacher's words.
class UnknownFailure : public std::runtime_error {
public:
    UnknownFailure() : std::runtime_error("a failure of no known type") {}
};

} // namespace classroom
