/*
 * The Windows side of the same calls. Each path is turned into UTF-16 with wide_path and handed to
 * the wide Win32 function, and a failure becomes errno through failed, failed_on or errno_of. A
 * handle from CreateFileW is wrapped in a C runtime descriptor by _open_osfhandle, so the int
 * descriptors of the interface work here too. handle_of turns each descriptor back into its
 * handle. Stat is filled from BY_HANDLE_FILE_INFORMATION. The calls with no Windows counterpart
 * answer with a fixed errno or a fixed answer.
 */
#include "file_calls.h"

#include "wide_text.h"

#include <cerrno>
#include <io.h>
#include <random>
#include <windows.h>

namespace platform {

namespace {

// For a descriptor that is not open, _get_osfhandle answers INVALID_HANDLE_VALUE, which fstat
// checks for.
HANDLE handle_of(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Every file is opened sharing reading, writing and deleting with every
// other opener, as on Linux: a score file another copy reads can still be
// replaced, a record another window holds still read.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD access_of(int flags)
{
    // O_RDONLY is zero, so `how` equals O_RDONLY only when neither write bit is set.
    // O_RDWR|O_CREAT, for example, gives FILE_GENERIC_READ|FILE_GENERIC_WRITE.
    const int how = flags & (O_RDONLY | O_WRONLY | O_RDWR);
    const DWORD reading = how == O_WRONLY ? 0 : FILE_GENERIC_READ;
    if (how == O_RDONLY)
        return reading;
    // Appending asks the system for the end of the file at every write.
    if (flags & O_APPEND)
        return reading | FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
    return reading | FILE_GENERIC_WRITE;
}

DWORD disposition_of(int flags)
{
    // O_EXCL is checked first, so O_CREAT|O_EXCL|O_TRUNC still creates only a new file. O_TRUNC
    // without O_CREAT truncates only a file that already exists.
    if ((flags & O_CREAT) && (flags & O_EXCL))
        return CREATE_NEW;
    if ((flags & O_CREAT) && (flags & O_TRUNC))
        return CREATE_ALWAYS;
    if (flags & O_CREAT)
        return OPEN_ALWAYS;
    return (flags & O_TRUNC) ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

// FILETIME counts 100 ns from 1601; a timespec, seconds from 1970.
timespec unix_time_of(const FILETIME& time)
{
    constexpr std::uint64_t ticks_1601_to_1970 = 116444736000000000ULL;
    const std::uint64_t ticks = (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // Times before 1970 become 0 rather than wrapping around. Ticks of 1601-to-1970 plus 15000000
    // give 1 s and 500000000 ns.
    const std::uint64_t since_1970 = ticks > ticks_1601_to_1970 ? ticks - ticks_1601_to_1970 : 0;
    timespec unix_time{};
    unix_time.tv_sec = time_t(since_1970 / 10000000);
    unix_time.tv_nsec = long(since_1970 % 10000000) * 100;
    return unix_time;
}

int status_of(HANDLE handle, Stat& st)
{
    st = Stat{};
    const DWORD type = GetFileType(handle);
    // Pipes and consoles have no file information to ask for, so they get only a mode and one
    // link, with every other field zero.
    if (type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
        st.st_mode = type == FILE_TYPE_PIPE ? _S_IFIFO : _S_IFCHR;
        st.st_nlink = 1;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return failed();
    st.st_dev = info.dwVolumeSerialNumber;
    st.st_ino = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    st.st_size = std::int64_t((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    st.st_nlink = info.nNumberOfLinks;
    const bool folder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    const bool read_only = info.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
    // The permission bits come from the read-only attribute alone: 0400 or 0600 for a file, 0700
    // for a folder. uid and gid stay 0.
    st.st_mode = (folder ? _S_IFDIR | 0700 : _S_IFREG | (read_only ? 0400 : 0600));
    st.st_mtim = unix_time_of(info.ftLastWriteTime);
    return 0;
}

bool is_folder(int fd)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(handle_of(fd), &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows finds no path that runs through a file; POSIX says ENOTDIR, which
// the program words as such: the nearest entry above that exists decides.
int failed_on(const std::string& path)
{
    // GetLastError is read first, before the lookups below can overwrite it.
    const DWORD error = GetLastError();
    errno = errno_of(error);
    if (error != ERROR_PATH_NOT_FOUND)
        return -1;
    // Walks up the path. For "a/b.txt/c/d", "a/b.txt/c" does not exist, so the walk goes on;
    // "a/b.txt" exists and is a file, which gives ENOTDIR. If the first entry that exists is a
    // folder, errno stays as mapped. The walk stops at a leading slash or at the last part.
    for (std::string up = path;;) {
        const std::size_t cut = up.find_last_of("/\\");
        if (cut == std::string::npos || cut == 0)
            break;
        up.resize(cut);
        const DWORD attributes = GetFileAttributesW(wide_path(up).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = ENOTDIR;
        break;
    }
    return -1;
}

} // namespace

int open(const std::string& path, int flags, int)
{
    const std::wstring wide = wide_path(path);
    // Backup semantics let a folder be opened too, as POSIX's open does.
    const HANDLE handle = CreateFileW(wide.c_str(), access_of(flags), share_all, nullptr, disposition_of(flags),
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failed_on(path);
    // The CRT descriptor is read-only unless a write bit was asked for. _O_BINARY stops any CRT
    // call on it from translating line ends.
    const int crt_flags = _O_BINARY | ((flags & (O_WRONLY | O_RDWR)) ? 0 : _O_RDONLY);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), crt_flags);
    // No descriptor owns the handle yet, so it is closed here, and the failure reads as EMFILE.
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

int stat(const std::string& path, Stat& st)
{
    const std::wstring wide = wide_path(path);
    // FILE_READ_ATTRIBUTES is enough for GetFileInformationByHandle.
    const HANDLE handle = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failed_on(path);
    const int result = status_of(handle, st);
    // errno from status_of is kept across CloseHandle, so the caller sees the cause of the status
    // failure.
    const int error = errno;
    CloseHandle(handle);
    errno = error;
    return result;
}

int lstat(const std::string& path, Stat& st)
{
    // The program's files do not link on Windows, so lstat gives stat's answer.
    return stat(path, st);
}

int fstat(int fd, Stat& st)
{
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    return status_of(handle, st);
}

std::optional<std::string> read_link(const std::string&)
{
    errno = EINVAL;
    return std::nullopt;
}

std::int64_t read(int fd, void* buffer, std::size_t size)
{
    DWORD got = 0;
    // A single ReadFile takes a DWORD count. The request is capped at 0x40000000 bytes, so a
    // larger one comes back short, as a POSIX read may.
    const DWORD asked = size > 0x40000000 ? 0x40000000 : DWORD(size);
    if (ReadFile(handle_of(fd), buffer, asked, &got, nullptr))
        return got;
    // A pipe whose writer has closed answers ERROR_BROKEN_PIPE, which POSIX reports as end of
    // file: 0.
    if (GetLastError() == ERROR_BROKEN_PIPE)
        return 0;
    // A folder opens as on Linux, and its read fails as there.
    if (GetLastError() == ERROR_INVALID_FUNCTION && is_folder(fd)) {
        errno = EISDIR;
        return -1;
    }
    return failed();
}

std::int64_t write(int fd, const void* bytes, std::size_t size)
{
    DWORD done = 0;
    const DWORD asked = size > 0x40000000 ? 0x40000000 : DWORD(size);
    if (!WriteFile(handle_of(fd), bytes, asked, &done, nullptr))
        return failed();
    return done;
}

std::int64_t pread(int fd, void* buffer, std::size_t size, std::int64_t offset)
{
    OVERLAPPED at{};
    // The 64-bit offset is split into the two halves OVERLAPPED holds. Reading past the end
    // answers ERROR_HANDLE_EOF, which becomes 0 as pread's end of file.
    at.Offset = DWORD(std::uint64_t(offset) & 0xffffffffU);
    at.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
    DWORD got = 0;
    const DWORD asked = size > 0x40000000 ? 0x40000000 : DWORD(size);
    if (!ReadFile(handle_of(fd), buffer, asked, &got, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : failed();
    return got;
}

int ftruncate(int fd, std::int64_t length)
{
    const HANDLE handle = handle_of(fd);
    LARGE_INTEGER at{};
    at.QuadPart = length;
    // SetEndOfFile cuts or extends the file at the file pointer, so the pointer is moved to
    // `length` first, and it stays there afterwards.
    if (!SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) || !SetEndOfFile(handle))
        return failed();
    return 0;
}

int reserve_space(int, std::int64_t)
{
    errno = ENOSYS;
    return -1;
}

// There is nothing to undo: O_NONBLOCK is 0 here, so no open made the descriptor non-blocking.
void wait_on_reads_and_writes(int) {}

int close(int fd)
{
    // _close closes both the CRT descriptor and the handle under it.
    return _close(fd);
}

int dup(int fd)
{
    return _dup(fd);
}

int flock(int fd, int operation)
{
    // The locked byte lies far beyond any file's end: Windows' locks keep
    // other readers out of the bytes they cover.
    OVERLAPPED at{};
    at.Offset = 0xfffffff0U;
    at.OffsetHigh = 0x7fffffffU;
    const HANDLE handle = handle_of(fd);
    if (operation & LOCK_UN)
        return UnlockFileEx(handle, 0, 1, 0, &at) ? 0 : failed();
    DWORD how = (operation & LOCK_EX) ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (operation & LOCK_NB)
        how |= LOCKFILE_FAIL_IMMEDIATELY;
    if (LockFileEx(handle, how, 0, 1, 0, &at))
        return 0;
    const DWORD error = GetLastError();
    // With LOCK_NB a lock someone else holds answers ERROR_LOCK_VIOLATION. That and
    // ERROR_IO_PENDING both become EWOULDBLOCK, the errno flock gives for a held lock.
    errno = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK : errno_of(error);
    return -1;
}

int fsync(int fd)
{
    if (FlushFileBuffers(handle_of(fd)))
        return 0;
    // A console or a pipe keeps nothing to flush.
    const DWORD error = GetLastError();
    // EINVAL is what POSIX fsync answers for a file that cannot be synced.
    errno = error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION ? EINVAL : errno_of(error);
    return -1;
}

int fdatasync(int fd)
{
    // Windows has no flush for data alone, so the full flush is used.
    return fsync(fd);
}

int rename(const std::string& from, const std::string& to)
{
    const std::wstring wide_from = wide_path(from), wide_to = wide_path(to);
    // MOVEFILE_WRITE_THROUGH returns only once the move is on disk, which is why
    // open_folder_to_sync opens no folder.
    if (MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return failed();
}

int unlink(const std::string& path)
{
    const std::wstring wide = wide_path(path);
    return DeleteFileW(wide.c_str()) ? 0 : failed();
}

int mkdir(const std::string& path, int)
{
    const std::wstring wide = wide_path(path);
    // The mode is dropped; the folder gets Windows' default security.
    return CreateDirectoryW(wide.c_str(), nullptr) ? 0 : failed();
}

namespace {

// Tries `stem` and six more characters until `make` takes a name or fails
// for another reason than the name being taken.
template <typename Make>
int make_unique(std::string& stem, Make make)
{
    // The array holds 36 characters and a terminating zero, so the indices run from 0 to 35, hence
    // the minus 2.
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 2);
    // At most 100 names are tried. Each name that is taken, with errno EEXIST, is retried with
    // fresh characters; any other error stops at once. After 100 taken names the answer is EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem;
        for (int i = 0; i < 6; ++i)
            name += letters[letter(source)];
        const int result = make(name);
        if (result >= 0) {
            stem = std::move(name);
            return result;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

int create_unique(std::string& stem)
{
    // O_CREAT|O_EXCL becomes CREATE_NEW, so a name that is taken fails rather than opening the
    // file already there.
    return make_unique(stem, [](const std::string& name) { return open(name, O_WRONLY | O_CREAT | O_EXCL); });
}

int make_unique_folder(std::string& stem)
{
    return make_unique(stem, [](const std::string& name) { return mkdir(name, 0700); });
}

int chdir(const std::string& path)
{
    const std::wstring wide = wide_path(path);
    return SetCurrentDirectoryW(wide.c_str()) ? 0 : failed();
}

int access_for_writing(const std::string& path)
{
    const std::wstring wide = wide_path(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return failed();
    // The read-only attribute does not stop writing into a folder, so only a file refuses.
    if ((attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

int open_for_folder_lock(const std::string& folder)
{
    // OPEN_ALWAYS creates the lock file the first time and opens the same file afterwards; nothing
    // here deletes it.
    const std::wstring wide = wide_path(folder + "/.chengzhang-lock");
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, share_all, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failed();
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

int open_folder_to_sync(const std::string&)
{
    errno = EPERM;
    return -1;
}

bool foreign_link_in_shared_folder(const Stat&, const Stat&)
{
    return false;
}

bool owned_by_this_user(const Stat&)
{
    return true;
}

std::optional<std::vector<FolderEntry>> folder_entries(const std::string& folder)
{
    const std::wstring pattern = wide_path(folder + "/*");
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return std::vector<FolderEntry>{};
        failed();
        return std::nullopt;
    }
    std::vector<FolderEntry> names;
    do {
        const std::wstring name = found.cFileName;
        // Folders, reparse points and devices count as other, and every other entry as regular.
        // The listing always gives the attributes, so no entry is ever unknown here.
        const bool other = found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                                     FILE_ATTRIBUTE_DEVICE);
        if (name != L"." && name != L"..")
            names.push_back({utf8_text(name), other ? FolderEntry::Kind::other : FolderEntry::Kind::regular});
    } while (FindNextFileW(search, &found));
    // The loop ends when FindNextFileW fails. Only ERROR_NO_MORE_FILES is a normal end, and it is
    // read before FindClose can change it.
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) {
        errno = errno_of(error);
        return std::nullopt;
    }
    return names;
}

std::optional<long> file_system_kind(const std::string& path)
{
    const std::wstring wide = wide_path(path);
    wchar_t root[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    // Finds the root of the volume that holds `path`, then that volume's file system name. The
    // length given is MAX_PATH, so the terminating zero fits in the MAX_PATH + 1 characters.
    if (!GetVolumePathNameW(wide.c_str(), root, MAX_PATH) ||
        !GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH)) {
        failed();
        return std::nullopt;
    }
    long kind = 0;
    // kind becomes kind * 131 + character for each character, so the same name always gives the
    // same number. "AB" gives 65 * 131 + 66 = 8581.
    for (const wchar_t* c = name; *c; ++c)
        kind = kind * 131 + long(*c);
    return kind;
}

bool no_space_left(int)
{
    // Windows says ERROR_DISK_FULL itself.
    return false;
}

} // namespace platform
