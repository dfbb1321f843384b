#pragma once

#include <string>

namespace classroom {

// A hidden folder of the program's own beside an export's target, for the
// files the workbook library makes on the way: on the target's own disk, so
// a full system temporary folder does not stop an export that has room
// where it goes. Removed with all it holds on every path.
class WorkFolder {
public:
    // Throws ScoreError of Step::create with the errno where the target's
    // folder takes no new folder.
    explicit WorkFolder(const std::string& target);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace classroom
