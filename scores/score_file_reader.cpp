#include "score_file.h"

#include "file_calls.h"

#include "digest.h"
#include "error.h"
#include "file_kind.h"
#include "file_io.h"
#include "score_stream.h"
#include "seen_file.h"

#include <algorithm>
#include <cerrno>

namespace scores {

namespace {

// The file's bytes, each one read added to the digest.
class FileSource : public ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : fd_(fd), left_(size) {}

    std::uint64_t remaining() const override { return left_; }

    void read(std::string& out, std::size_t n) override
    {
        const std::size_t start = out.size();
        out.resize(start + n);
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got = platform::read(fd_, out.data() + start + done, n - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw ScoreError(Step::read, errno, "cannot read");
            if (got == 0)
                throw ScoreError(Step::read, 0, "the file became shorter while it was read");
            done += std::size_t(got);
        }
        left_ -= n;
        digest_.add(std::string_view(out).substr(start, n));
    }

    // The digest of the whole file: the reader stops at the stream's stop
    // code, and bytes after it count too.
    std::string digest_of_all()
    {
        constexpr std::uint64_t chunk = 1 << 16;
        std::string rest;
        while (left_ > 0) {
            rest.clear();
            read(rest, std::size_t(std::min(left_, chunk)));
        }
        return digest_.result();
    }

private:
    int fd_;
    std::uint64_t left_;
    Digest digest_;
};

// Only a regular file is opened: a FIFO or a device would block start-up or
// have effects of its own.
void require_regular(const platform::Stat& st)
{
    if (S_ISDIR(st.st_mode))
        throw ScoreError(Step::open, EISDIR, "cannot read");
    if (!S_ISREG(st.st_mode))
        throw ScoreError(Step::not_a_file, 0,
                         std::string("cannot read: it is ") + file_kind(st.st_mode) + ", not a regular file");
}

ScoreTable read_existing(const std::string& path, const platform::Stat& found, SeenFile& seen)
{
    require_regular(found);
    const int fd = platform::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw ScoreError(Step::open, errno, "cannot open for reading");
    FileDescriptor file(fd);
    platform::Stat st {};
    if (platform::fstat(fd, st) != 0)
        throw ScoreError(Step::examine, errno, "cannot examine");
    require_regular(st);
    FileSource source(fd, std::uint64_t(st.st_size));
    ScoreTable table = decode_score_stream(source);
    seen = seen_from(st, source.digest_of_all());
    return table;
}

} // namespace

// Only an absent entry is no file. Anything else that stops the stat (a
// disk error, a stale network handle, a folder on the way this user may not
// enter, a loop of links) would make the initial table replace the real
// scores at the next save: it fails start-up instead.
LoadedFile load_score_file(const std::string& path)
{
    platform::Stat st {};
    if (platform::stat(path, st) != 0) {
        if (errno == ENOENT)
            return {};
        throw ScoreError(Step::examine, errno, "cannot examine").in_file(path);
    }
    try {
        LoadedFile loaded;
        loaded.table = read_existing(path, st, loaded.seen);
        return loaded;
    } catch (const ScoreError& e) {
        throw e.in_file(path);
    }
}

std::optional<ScoreTable> read_score_file(const std::string& path)
{
    return load_score_file(path).table;
}

} // namespace scores
