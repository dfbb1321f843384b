#pragma once

#include "error.h"
#include "score_table.h"

#include <gmpxx.h>

#include <sys/types.h>

#include <cstdint>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scores {
// Shows a table as its listing in test failures.
void PrintTo(const ScoreTable& table, std::ostream* out);
} // namespace scores

namespace testing_support {

// "80 04 7D" -> the three bytes.
std::string bytes(std::string_view hex);

// The bytes as "80 04 7d", for readable failures.
std::string hex(std::string_view bytes);

// A table from {name, score} pairs, in order.
scores::ScoreTable table(std::initializer_list<std::pair<std::u32string, mpz_class>> entries);

// n distinct names "<prefix><i>" padded to `length` ASCII bytes, all with `score`.
scores::ScoreTable numbered_table(std::size_t n, std::size_t length, const mpz_class& score);

// "" when the two are equal, else where they first differ: the byte (or
// entry) and what each side holds there, never the whole of either.
std::string first_difference(std::string_view a, std::string_view b);
std::string first_difference(const scores::ScoreTable& a, const scores::ScoreTable& b);

// The step's name as in the source, for messages.
const char* step_name(scores::Step step);

// What a step on the score file threw: nothing, or a ScoreError's step,
// errno and text.
struct Failure {
    bool failed = false;
    scores::Step step = scores::Step::content;
    int errnum = 0;
    std::string text;
};
std::ostream& operator<<(std::ostream& out, const Failure& failure);

Failure failure_of(const std::function<void()>& step);

#ifndef _WIN32
// Runs `step` in a child process, which may change the process's
// state (working directory, user) without touching the test's.
Failure failure_in_child(const std::function<void()>& step);

// Runs `step` in a child process as the user `uid` of the one group `gid`
// with the file creation mask `mask`. Permission bits do not stop root, so
// these cases need users without privileges; the caller must be root.
Failure failure_as(uid_t uid, gid_t gid, mode_t mask, const std::function<void()>& step);
#endif

// A fresh folder under /tmp (on Windows in the user's temporary folder),
// removed with its content at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> entries_of(const std::string& folder);

// Sets an entry's (not a link's target's) times `minutes` into the past.
void date_back(const std::string& path, int minutes);

// An entry's inode (Windows: its file index), following links.
#ifdef _WIN32
std::uint64_t inode_of(const std::string& path);
#else
ino_t inode_of(const std::string& path);
#endif

#ifndef _WIN32
// The bytes of a file's access ACL; empty where it has none.
std::string access_acl_of(const std::string& path);
#endif

std::string read_all(const std::string& path);
void write_all(const std::string& path, std::string_view content);

} // namespace testing_support
