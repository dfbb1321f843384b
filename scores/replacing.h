#pragma once

namespace scores {

// How a step of replacing the score file by a new one ended: it went
// through, or it found that only writing the old file in place loses
// nothing (the folder takes no new file or no rename there, the old owner
// or ACL cannot be given to the new file). Failures of any other kind
// throw ScoreError instead.
class [[nodiscard]] Replacing {
public:
    static Replacing went_through() { return Replacing(false, 0); }
    // `cause`: the errno that said so, 0 where no call failed.
    static Replacing in_place_instead(int cause) { return Replacing(true, cause); }

    bool needs_in_place() const { return in_place_; }
    int cause() const { return cause_; }

private:
    Replacing(bool in_place, int cause) : in_place_(in_place), cause_(cause) {}

    bool in_place_;
    int cause_;
};

} // namespace scores
