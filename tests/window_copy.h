#pragma once

// A copy of the real program's window (the lesson window driver) working
// in a folder, driven as a teacher drives it; killed at the end of its
// owner's scope unless it has ended. Every wait is for a line of the
// driver, bounded far above its normal time.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace window_driving {

// An award as the box lists it: the name shown and the points with their sign.
using LostAward = std::pair<std::string, std::string>;

// What the start showed: no box, or the box's title and awards.
struct Box {
    bool open = false;
    std::string title;
    std::vector<LostAward> awards;
};

// What a press of "关闭" did.
struct Closed {
    bool saved = false;
    bool combined = false;     // another window had saved: both were added up
    std::string words;         // the driver's answer, the notice's text where not saved
};

class WindowCopy {
public:
    // Started in `folder` (its working folder), and ready: start-up done and
    // its first turn of the event loop over. Throws where it ends or stays
    // silent instead.
    explicit WindowCopy(const std::string& folder);
    ~WindowCopy();
    WindowCopy(const WindowCopy&) = delete;
    WindowCopy& operator=(const WindowCopy&) = delete;

    // Types `name` and `points` and presses "记录"; returns the result label.
    std::string award(const std::string& name, const std::string& points);
    // The same without waiting: the label comes with next_label().
    void press_award(const std::string& name, const std::string& points);
    std::string next_label();
    std::string label();

    Closed close();
    Box box();
    // "take", "aside", "return" or "escape"; whether the box is still open.
    bool answer(const std::string& how);
    // The window's table: name and total, in order.
    std::vector<std::pair<std::string, std::string>> table();

    // The end of its input, as a press of the window's X; waits for the
    // program's end and returns its exit status.
    int end();
    // SIGKILL, at once, and waited for.
    void kill();

    pid_t pid() const { return pid_; }
    // What start-up wrote before it was ready: the table's listing.
    const std::string& listing() const { return listing_; }

private:
    void send(const std::vector<std::string>& fields);
    // The next line's fields; throws on silence or the driver's end.
    std::vector<std::string> next();
    // The next line, which must begin with `word`.
    std::vector<std::string> expect(const std::string& word);
    void reap();

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string pending_;
    std::string listing_;
};

} // namespace window_driving
