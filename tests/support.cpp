#include "support.h"

#include "listing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <stdexcept>

namespace scores {
void PrintTo(const ScoreTable& table, std::ostream* out)
{
    *out << table_listing(table);
}
} // namespace scores

namespace testing_support {

std::string bytes(std::string_view hex_text)
{
    std::string out;
    for (std::size_t i = 0; i < hex_text.size();) {
        if (hex_text[i] == ' ') {
            ++i;
            continue;
        }
        out += char(std::stoi(std::string(hex_text.substr(i, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

std::string hex(std::string_view data)
{
    std::string out;
    char cell[4];
    for (unsigned char b : data) {
        std::snprintf(cell, sizeof cell, out.empty() ? "%02x" : " %02x", b);
        out += cell;
    }
    return out;
}

scores::ScoreTable table(std::initializer_list<std::pair<std::u32string, mpz_class>> entries)
{
    scores::ScoreTable t;
    for (const auto& [name, score] : entries)
        t.set(name, score);
    return t;
}

scores::ScoreTable numbered_table(std::size_t n, std::size_t length, const mpz_class& score)
{
    scores::ScoreTable t;
    for (std::size_t i = 0; i < n; ++i) {
        std::u32string name;
        for (char c : std::to_string(i))
            name += char32_t(c);
        name.resize(std::max(length, name.size()), U'x');
        t.set(name, score);
    }
    return t;
}

std::string first_difference(std::string_view a, std::string_view b)
{
    const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto offset = std::size_t(at - a.begin());
    if (offset == a.size() && offset == b.size())
        return "";
    const auto at_offset = [offset](std::string_view side) {
        return offset < side.size() ? hex(side.substr(offset, 8)) : std::string("the end");
    };
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           "; first difference at byte " + std::to_string(offset) + ": " + at_offset(a) + " against " +
           at_offset(b);
}

std::string first_difference(const scores::ScoreTable& a, const scores::ScoreTable& b)
{
    auto left = a.begin();
    auto right = b.begin();
    std::size_t index = 0;
    for (; left != a.end() && right != b.end(); ++left, ++right, ++index)
        if (left->name != right->name || left->score != right->score)
            return "entry " + std::to_string(index) + ": " +
                   scores::table_listing(table({{left->name, left->score}})) + " against " +
                   scores::table_listing(table({{right->name, right->score}}));
    if (left == a.end() && right == b.end())
        return "";
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

const char* step_name(scores::Step step)
{
    using scores::Step;
    switch (step) {
    case Step::content: return "content";
    case Step::examine: return "examine";
    case Step::open: return "open";
    case Step::read: return "read";
    case Step::not_a_file: return "not_a_file";
    case Step::check_target: return "check_target";
    case Step::create: return "create";
    case Step::write: return "write";
    case Step::sync: return "sync";
    case Step::rename: return "rename";
    case Step::write_in_place: return "write_in_place";
    case Step::foreign_link: return "foreign_link";
    }
    return "unknown";
}

std::ostream& operator<<(std::ostream& out, const Failure& failure)
{
    if (!failure.failed)
        return out << "no failure";
    return out << step_name(failure.step) << " errno " << failure.errnum << ": " << failure.text;
}

Failure failure_of(const std::function<void()>& step)
{
    try {
        step();
    } catch (const scores::ScoreError& e) {
        return {true, e.step(), e.error_number(), e.what()};
    }
    return {};
}

namespace {

// "<failed> <step> <errno> <text>" through the pipe from the child.
std::string encode(const Failure& f)
{
    return std::to_string(int(f.failed)) + " " + std::to_string(int(f.step)) + " " +
           std::to_string(f.errnum) + " " + f.text;
}

Failure decode(const std::string& line)
{
    std::istringstream in(line);
    Failure f;
    int failed = 0, step = 0;
    in >> failed >> step >> f.errnum;
    f.failed = failed != 0;
    f.step = scores::Step(step);
    in.get();
    std::getline(in, f.text, '\0');
    return f;
}

} // namespace

Failure failure_in_child(const std::function<void()>& step)
{
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const std::string text = encode(failure_of(step));
        const ssize_t written = ::write(out[1], text.data(), text.size());
        ::_exit(written == ssize_t(text.size()) ? 0 : 4);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {true, scores::Step::content, 0, "the child ended with status " + std::to_string(status)};
    return decode(text);
}

Failure failure_as(uid_t uid, gid_t gid, mode_t mask, const std::function<void()>& step)
{
    return failure_in_child([&] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
            ::_exit(3);
        ::umask(mask);
        step();
    });
}

TempDir::TempDir()
{
    char pattern[] = "/tmp/chengzhang-test-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> entries_of(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (dirent* e = dir ? ::readdir(dir) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.emplace_back(e->d_name);
    if (dir)
        ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void date_back(const std::string& path, int minutes)
{
    const std::time_t then = std::time(nullptr) - minutes * 60;
    const timespec times[2] = {{then, 0}, {then, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot date back " + path);
}

ino_t inode_of(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot examine " + path);
    return st.st_ino;
}

std::string access_acl_of(const std::string& path)
{
    char acl[4096];
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", acl, sizeof acl);
    return size < 0 ? std::string() : std::string(acl, std::size_t(size));
}

std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_all(const std::string& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace testing_support
