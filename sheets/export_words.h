#pragma once

#include <QString>

#include <exception>

namespace classroom {

// "表格已经导出到 <full path>".
QString exported_words(const QString& path);

// Why the table did not go to `path`, in the teacher's words: "没有导出表格：…。"
QString export_failure_words(const std::exception& failure, const QString& path);

} // namespace classroom
