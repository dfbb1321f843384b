/*
 * Builds ClassError's message from its path and cause, and gives an errno's meaning through
 * scores::system_words.
 */
#include "class_error.h"

#include "system_words.h"

namespace classes {

namespace {

// The path is put before the cause unless it is empty or the cause already begins with it: path
// "a" and cause "x" make "a: x".
std::string report(const QString& path, const QString& cause)
{
    // Faults of a names file name it themselves.
    if (path.isEmpty() || cause.startsWith(path))
        return cause.toStdString();
    return (path + QStringLiteral(": ") + cause).toStdString();
}

} // namespace

ClassError::ClassError(Kind kind, QString path, QString cause)
    : std::runtime_error(report(path, cause)), kind_(kind), path_(std::move(path)), cause_(std::move(cause))
{
}

QString system_cause(int error)
{
    return scores::system_words(error);
}

} // namespace classes
