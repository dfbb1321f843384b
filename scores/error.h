#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace scores {

// The one error of the score keeping core. It names the file (once known),
// the byte offset where the fault sits (for stream faults) and the cause,
// which includes the operating system's text where there is one.
class ScoreError : public std::runtime_error {
public:
    explicit ScoreError(std::string cause, std::optional<std::uint64_t> offset = {},
                        std::string file = {});

    const std::string& cause() const noexcept { return cause_; }
    std::optional<std::uint64_t> offset() const noexcept { return offset_; }
    const std::string& file() const noexcept { return file_; }

    // The same fault, now naming the file it was found in.
    ScoreError in_file(const std::string& file) const;

private:
    std::string cause_;
    std::optional<std::uint64_t> offset_;
    std::string file_;
};

// "<what>: <strerror(errnum)>", for failures of system calls.
std::string os_failure(const std::string& what, int errnum);

} // namespace scores
