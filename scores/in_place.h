#pragma once

#include <string>
#include <string_view>

namespace scores {

// Writes the bytes over the existing target, in place: for a folder that
// takes no new file or no rename, for a file whose owner, group, ACL or
// second link a rename would lose, and for a target that is no regular
// file (a device, a FIFO), which is never replaced and never waited for. A
// regular file is locked against another copy of the program (waiting a
// few seconds for one that holds it), its space reserved first where the
// file system can, and cut to the new length last, so a failure before the
// first byte is written leaves it whole; a failure or a power cut while
// writing may leave it neither old nor new. Throws ScoreError of
// Step::write_in_place (Step::sync for the flush).
void write_in_place(const std::string& target, std::string_view bytes);

} // namespace scores
