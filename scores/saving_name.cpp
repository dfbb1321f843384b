#include "saving_name.h"

#include <unistd.h>

#include <cstdio>
#include <random>

namespace scores {

namespace {

constexpr std::string_view infix = ".saving-";
constexpr std::size_t random_digits = 16;
// The longest name (in bytes) of a folder's entry on the file systems a
// teacher uses (ext4, tmpfs, FAT, exFAT, NTFS, network folders).
constexpr std::size_t longest_name = 255;

bool all_of(std::string_view text, bool (*accept)(char))
{
    for (char c : text)
        if (!accept(c))
            return false;
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f'); }

} // namespace

std::string saving_name(const std::string& target)
{
    static std::mt19937_64 source{(std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()};
    char tail[48];
    const int tail_size = std::snprintf(tail, sizeof tail, "%ld-%016llx", long(::getpid()),
                                        static_cast<unsigned long long>(source()));
    // A name as long as the folder takes leaves no room for the ending: the
    // saving name keeps the start of it, cut before a character's start.
    const std::size_t slash = target.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t room = longest_name - infix.size() - std::size_t(tail_size);
    std::size_t end = target.size();
    if (end - name_start > room) {
        end = name_start + room;
        while (end > name_start && (static_cast<unsigned char>(target[end]) & 0xC0) == 0x80)
            --end;
    }
    return target.substr(0, end) + std::string(infix) + tail;
}

bool is_saving_name(std::string_view entry, std::string_view base)
{
    if (!entry.starts_with(base) || !entry.substr(base.size()).starts_with(infix))
        return false;
    const std::string_view tail = entry.substr(base.size() + infix.size());
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10)
        return false;
    const std::string_view pid = tail.substr(0, dash);
    const std::string_view digits = tail.substr(dash + 1);
    return pid.front() != '0' && all_of(pid, is_digit) && digits.size() == random_digits &&
           all_of(digits, is_hex);
}

} // namespace scores
