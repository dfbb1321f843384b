/*
 * Builds the message of ScoreError from its parts while keeping each part in its own field for the
 * window. Every constructor ends in the private one, so in_file can rebuild the same fault, with
 * its step and errno, under a new text.
 */
#include "error.h"

#include <cstring>

namespace scores {

namespace {

// The file comes first, then the offset, then the cause: file "a.dat", offset 12 and cause "bad
// name" give "a.dat: at byte 12: bad name".
std::string compose(const std::string& cause, std::optional<std::uint64_t> offset,
                    const std::string& file)
{
    std::string text;
    if (!file.empty())
        text += file + ": ";
    if (offset)
        text += "at byte " + std::to_string(*offset) + ": ";
    return text + cause;
}

} // namespace

ScoreError::ScoreError(std::string cause, std::optional<std::uint64_t> offset, std::string file)
    : ScoreError(std::move(cause), offset, std::move(file), Step::content, 0)
{
}

// An errnum of 0 keeps `what` as the cause unchanged.
ScoreError::ScoreError(Step step, int errnum, const std::string& what)
    : ScoreError(errnum ? os_failure(what, errnum) : what, {}, {}, step, errnum)
{
}

ScoreError::ScoreError(std::string cause, std::optional<std::uint64_t> offset, std::string file,
                       Step step, int errnum)
    : std::runtime_error(compose(cause, offset, file)),
      cause_(std::move(cause)),
      offset_(offset),
      file_(std::move(file)),
      step_(step),
      errnum_(errnum)
{
}

ScoreError ScoreError::in_file(const std::string& file) const
{
    return ScoreError(cause_, offset_, file, step_, errnum_);
}

std::string os_failure(const std::string& what, int errnum)
{
    return what + ": " + std::strerror(errnum);
}

} // namespace scores
