#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace file_systems {

// How a finished program ended and what it wrote (standard output and
// error together).
struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string output;

    bool ok() const { return status == 0; }
};

// Runs a program to its end (programs that put themselves in the
// background are done when their first process ends); its output goes
// through `log`, a file, so that a daemon it leaves cannot hold a pipe open.
// Killed after `limit`.
Outcome run(const std::vector<std::string>& argv, const std::string& log,
            std::chrono::seconds limit = std::chrono::seconds(60));

// "the command's words: status N: output", for failure messages.
std::string describe(const std::vector<std::string>& argv, const Outcome& outcome);

// Runs `argv` and throws with its output unless it succeeds.
void run_or_throw(const std::vector<std::string>& argv, const std::string& log,
                  std::chrono::seconds limit = std::chrono::seconds(60));

// A program started in the background, output to `log`; killed and waited
// for at the end of the owner's scope unless it has ended.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& log);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // SIGKILL, then waits for it.
    void kill_now();

private:
    pid_t pid_ = -1;
};

// Asks `ready()` every 20 ms until it holds or `limit` has passed; returns
// whether it held.
bool wait_until(const std::function<bool()>& ready,
                std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace file_systems
