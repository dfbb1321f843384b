#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace scores {

// The step of reading or saving the score file that failed. Together with
// the errno it tells the window which words to show; the core itself never
// words a failure for the teacher.
enum class Step : std::uint8_t {
    content,         // the stream's bytes (the offset says where)
    examine,         // finding out what stands at the file's name
    open,            // opening the file for reading
    read,            // reading its bytes
    not_a_file,      // a FIFO, socket or device stands at the file's name
    check_target,    // save: a folder, a read-only file or a link loop there
    create,          // save: making the new file beside the old one
    write,           // save: writing the new file
    sync,            // save: flushing the new file to disk
    rename,          // save: putting the new file in the old one's place
    write_in_place,  // save: writing the existing file over
    foreign_link,    // a link of another user in a shared folder, which
                     // the system would not follow either
};

inline constexpr Step all_steps[] = {
    Step::content, Step::examine, Step::open,   Step::read,  Step::not_a_file,     Step::check_target,
    Step::create,  Step::write,   Step::sync,   Step::rename, Step::write_in_place, Step::foreign_link,
};

// The one error of the score keeping core. It names the file (once known),
// the byte offset where the fault sits (for stream faults), the step that
// failed with its errno (0 when no system call failed) and the cause, which
// includes the operating system's text where there is one.
class ScoreError : public std::runtime_error {
public:
    explicit ScoreError(std::string cause, std::optional<std::uint64_t> offset = {},
                        std::string file = {});
    // A failed system call: the cause becomes "<what>: <strerror(errnum)>".
    ScoreError(Step step, int errnum, const std::string& what);

    const std::string& cause() const noexcept { return cause_; }
    std::optional<std::uint64_t> offset() const noexcept { return offset_; }
    const std::string& file() const noexcept { return file_; }
    Step step() const noexcept { return step_; }
    int error_number() const noexcept { return errnum_; }

    // The same fault, now naming the file it was found in.
    ScoreError in_file(const std::string& file) const;

private:
    ScoreError(std::string cause, std::optional<std::uint64_t> offset, std::string file, Step step,
               int errnum);

    std::string cause_;
    std::optional<std::uint64_t> offset_;
    std::string file_;
    Step step_ = Step::content;
    int errnum_ = 0;
};

// "<what>: <strerror(errnum)>", for failures of system calls.
std::string os_failure(const std::string& what, int errnum);

} // namespace scores
