/*
 * Makes, mounts and undoes one test medium of a Kind, and drives the events tests put it through:
 * a proper replug, a pull-out by killing the FUSE process, filling and read-only remounts. The
 * constructor's plug_in_first makes the medium (an image and its file system, or a tmpfs served by
 * an SshServer), mounts it and creates the CLASS folder. If any step throws, release runs at once
 * and the exception passes on. release undoes the steps in reverse, each one guarded. mounted_ and
 * fuse_ tell unmount, pull_out and release which way to go, and every external command gets its
 * own numbered log from log().
 */
#include "stick.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace file_systems {

namespace {

using Args = std::vector<std::string>;

// Sizes that fill in a moment; FAT32 needs 65525 clusters of 512 bytes.
constexpr off_t image_bytes = 8 << 20;
// 34 MiB is 69632 sectors of 512 bytes, which leaves room for 65525 one-sector clusters beside the
// FAT and reserved areas. Doubled, it is also fill's limit, above every medium's size here.
constexpr off_t fat32_image_bytes = 34 << 20;
// Both the tmpfs stick and the network stick's server disk are 2 MiB.
constexpr const char* tmpfs_size = "size=2m";
constexpr const char* filler_name = "FILL";

// The kinds mounted through a FUSE process, sshfs included.
bool is_fuse(Kind kind)
{
    return kind == Kind::exfat || kind == Kind::fat32 || kind == Kind::ntfs || kind == Kind::network;
}

// A name with a slash is checked as a path; otherwise each non-empty PATH entry is tried, so an
// empty entry never means the current folder and an unset PATH finds nothing.
bool on_path(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Closes only a descriptor that opened, so a failed open's errno is left for unavailable to
// report.
bool device_opens(const char* device)
{
    const int fd = ::open(device, O_RDWR | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

Args programs_of(Kind kind)
{
    switch (kind) {
    case Kind::host:
    case Kind::tmpfs:
        return {"mount", "umount"};
    case Kind::ext4:
        return {"mkfs.ext4", "mount", "umount"};
    case Kind::exfat:
        return {"mkfs.exfat", "mount.exfat-fuse", "losetup", "fusermount", "mount"};
    case Kind::fat32:
        return {"mkfs.vfat", "fusefat", "fusermount", "mount"};
    case Kind::ntfs:
        return {"mkntfs", "ntfs-3g", "fusermount", "mount"};
    case Kind::network:
        return {"sshfs", "ssh", "ssh-keygen", "/usr/sbin/sshd", "fusermount", "mount", "umount"};
    }
    return {};
}

// Each mountinfo line starts with mount id, parent id, device, root and mount point; the fifth
// field must equal place exactly.
bool is_mount_point(const std::string& place)
{
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        if (point == place)
            return true;
    }
    return false;
}

// ftruncate gives the file its full size without writing data, so a large image is made quickly;
// O_TRUNC empties a file left at that path.
void make_image(const std::string& path, off_t bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool made = fd >= 0 && ::ftruncate(fd, bytes) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!made)
        throw std::runtime_error("cannot make the image " + path + ": " + std::strerror(errno));
}

// Writes `chunk`-byte pieces until the file system refuses one or `written`
// reaches `limit` (a file system that reports a full disk only later).
void write_until_full(int fd, std::size_t chunk, off_t& written, off_t limit)
{
    // A short write still counts its bytes; a refused or zero-byte write ends this chunk size.
    const std::vector<char> bytes(chunk, 'f');
    while (written < limit) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0)
            return;
        written += n;
    }
}

} // namespace

const char* name_of(Kind kind)
{
    switch (kind) {
    case Kind::host: return "host";
    case Kind::tmpfs: return "tmpfs";
    case Kind::ext4: return "ext4";
    case Kind::exfat: return "exfat";
    case Kind::fat32: return "fat32";
    case Kind::ntfs: return "ntfs";
    case Kind::network: return "network";
    }
    return "?";
}

// Checks run in order and the first failure is the answer: root, loop devices only for ext4 and
// exfat, /dev/fuse for the FUSE kinds, then each program that kind runs. host always gets an empty
// answer.
std::string unavailable(Kind kind)
{
    if (kind == Kind::host)
        return {};
    if (::geteuid() != 0)
        return "mounting a file system needs root";
    if ((kind == Kind::ext4 || kind == Kind::exfat) && !device_opens("/dev/loop-control"))
        return std::string("no loop devices: /dev/loop-control: ") + std::strerror(errno);
    if (is_fuse(kind) && !device_opens("/dev/fuse"))
        return std::string("no FUSE: /dev/fuse: ") + std::strerror(errno);
    for (const std::string& program : programs_of(kind))
        if (!on_path(program))
            return "the program " + program + " is not installed (tools/install-deps.sh --test)";
    return {};
}

// bench_ is a reference, so the BenchFolder must outlive the Stick. A throwing constructor never
// reaches the destructor, hence the explicit release.
Stick::Stick(Kind kind, const BenchFolder& bench) : kind_(kind), bench_(bench)
{
    try {
        plug_in_first();
    } catch (...) {
        release();
        throw;
    }
}

Stick::~Stick()
{
    release();
}

void Stick::plug_in_first()
{
    if (kind_ == Kind::host) {
        // mkdtemp replaces the XXXXXX in place under the current folder; getcwd then makes place_
        // absolute. Nothing is mounted for host.
        char pattern[] = "host-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error(std::string("cannot make a folder here: ") + std::strerror(errno));
        char* here = ::getcwd(nullptr, 0);
        place_ = std::string(here) + "/" + pattern;
        std::free(here);
    } else {
        place_ = bench_.folder("stick");
        make_medium();
        mount();
    }
    // The CLASS folder is made on the mounted medium, or inside the host folder.
    if (::mkdir(folder().c_str(), 0755) != 0)
        throw std::runtime_error("cannot make " + folder() + ": " + std::strerror(errno));
}

void Stick::release() noexcept
{
    // Each step on its own: one that fails must not keep the next from
    // undoing its part.
    const auto attempt = [](const auto& step) {
        try {
            step();
        } catch (const std::exception&) {
            // Nothing more can be undone here; the lazy unmounts have run.
        }
    };
    attempt([&] {
        if (mounted_)
            unmount();
    });
    // Drops a FUSE Child that unmount did not get to, such as after a throw partway through it.
    fuse_.reset();
    // Reverse order of setup: the sshfs client first, then sshd, then the tmpfs it served.
    server_.reset();
    attempt([&] {
        if (!server_disk_.empty())
            run({"umount", "-l", server_disk_}, log("umount"));
    });
    attempt([&] { detach_loop_device(); });
    if (kind_ == Kind::host && !place_.empty())
        remove_within_file_system(place_);
}

// One counter serves every name, e.g. a first log("mkfs") gives "mkfs-1.log" and a later
// log("mount") "mount-2.log", so no command overwrites another's log.
std::string Stick::log(const std::string& what)
{
    return bench_.file(what + "-" + std::to_string(++logs_) + ".log");
}

void Stick::make_medium()
{
    switch (kind_) {
    case Kind::host:
    case Kind::tmpfs:
        return;
    case Kind::ext4:
        image_ = bench_.file("ext4.img");
        make_image(image_, image_bytes);
        run_or_throw({"mkfs.ext4", "-q", "-F", image_}, log("mkfs"));
        return;
    case Kind::exfat:
        image_ = bench_.file("exfat.img");
        make_image(image_, image_bytes);
        run_or_throw({"mkfs.exfat", image_}, log("mkfs"));
        return;
    case Kind::fat32:
        image_ = bench_.file("fat32.img");
        make_image(image_, fat32_image_bytes);
        // -F 32 forces FAT32 and -s 1 one sector per cluster, which is why this image is larger.
        run_or_throw({"mkfs.vfat", "-F", "32", "-s", "1", image_}, log("mkfs"));
        return;
    case Kind::ntfs:
        image_ = bench_.file("ntfs.img");
        make_image(image_, image_bytes);
        run_or_throw({"mkntfs", "-F", "-Q", "-q", image_}, log("mkfs"));
        return;
    case Kind::network:
        server_disk_ = bench_.folder("server");
        // The served folder is a 2 MiB tmpfs, so the network stick fills like the tmpfs one.
        run_or_throw({"mount", "-t", "tmpfs", "-o", tmpfs_size, "chengzhang-test", server_disk_}, log("mount"));
        server_ = std::make_unique<SshServer>(bench_);
        return;
    }
}

void Stick::attach_loop_device()
{
    const std::string out = log("losetup");
    // --show prints the device it chose; that device is read back as the first line of the same
    // log.
    run_or_throw({"losetup", "--find", "--show", image_}, out);
    std::ifstream in(out);
    std::getline(in, loop_device_);
}

void Stick::detach_loop_device()
{
    // Uses run, not run_or_throw, and clears the name either way, so a second detach does nothing.
    if (!loop_device_.empty())
        run({"losetup", "-d", loop_device_}, log("losetup"));
    loop_device_.clear();
}

void Stick::start_fuse(const Args& argv)
{
    fuse_ = std::make_unique<Child>(argv, log("fuse"));
    Child& fuse = *fuse_;
    const std::string place = place_;
    // Waits until the place shows in mountinfo or the process exits, then checks again, so a
    // process that exited without mounting throws. fuse_ stays set for release.
    if (!wait_until([&] { return is_mount_point(place) || !fuse.running(); }) || !is_mount_point(place))
        throw std::runtime_error(argv[0] + " did not mount " + place);
}

void Stick::mount()
{
    switch (kind_) {
    case Kind::host:
        return;
    case Kind::tmpfs:
        run_or_throw({"mount", "-t", "tmpfs", "-o", tmpfs_size, "chengzhang-test", place_}, log("mount"));
        break;
    case Kind::ext4:
        run_or_throw({"mount", "-o", "loop", image_, place_}, log("mount"));
        break;
    case Kind::exfat:
        // A fresh loop device at each mount, as a stick put back is a new
        // device: the kernel keeps the dead FUSE file system of a device
        // while a process still works in it and would give it to a new
        // mount of that device. Detached at once, it goes with its last
        // user, the FUSE process or the mount.
        attach_loop_device();
        start_fuse({"mount.exfat-fuse", "-d", loop_device_, place_});
        detach_loop_device();
        break;
    case Kind::fat32:
        // -f keeps fusefat in the foreground so the Child is the FUSE process itself.
        start_fuse({"fusefat", "-f", "-o", "rw+", image_, place_});
        break;
    case Kind::ntfs:
        // no_detach keeps ntfs-3g in the foreground for the same reason.
        start_fuse({"ntfs-3g", "-o", "no_detach", image_, place_});
        break;
    case Kind::network:
        // -F /dev/null skips any user ssh config; the host key is checked strictly against the
        // file SshServer wrote, and BatchMode stops any prompt.
        start_fuse({"sshfs", "-f", "-F", "/dev/null", "-o",
                    "IdentityFile=" + server_->client_key() + ",UserKnownHostsFile=" + server_->known_hosts()
                        + ",StrictHostKeyChecking=yes,BatchMode=yes,port=" + std::to_string(server_->port()),
                    "root@127.0.0.1:" + server_disk_, place_});
        break;
    }
    // Set only after the mount succeeded; a throw leaves it false, so release does not unmount.
    mounted_ = true;
}

void Stick::unmount()
{
    // Cleared first, so a throw below does not make release try again.
    mounted_ = false;
    if (!fuse_) {
        // Plain umount first, a lazy one only if that fails.
        if (!run({"umount", place_}, log("umount")).ok())
            run_or_throw({"umount", "-l", place_}, log("umount"));
        return;
    }
    // Lazy fusermount only if the plain one fails; then the FUSE process has ten seconds to exit
    // before it is killed.
    if (!run({"fusermount", "-u", place_}, log("fusermount")).ok())
        run_or_throw({"fusermount", "-uz", place_}, log("fusermount"));
    Child& fuse = *fuse_;
    if (!wait_until([&] { return !fuse.running(); }, std::chrono::seconds(10)))
        fuse.kill_now();
    fuse_.reset();
}

std::string Stick::cannot_pull_out() const
{
    if (!is_fuse(kind_))
        return std::string("a ") + name_of(kind_) + " file system is no stick to pull out: no FUSE process to kill";
    return {};
}

std::string Stick::cannot_fill() const
{
    if (kind_ == Kind::host)
        return "the build machine's own disk is not to be filled";
    return {};
}

std::string Stick::cannot_make_read_only() const
{
    if (kind_ == Kind::host)
        return "the build machine's own disk is not to be made read-only";
    return {};
}

std::string Stick::cannot_replug() const
{
    if (kind_ == Kind::host)
        return "the build machine's own disk stays in";
    if (kind_ == Kind::tmpfs)
        return "a memory file system keeps nothing once unmounted";
    return {};
}

// A tmpfs loses its files when unmounted, hence its refusal.
void Stick::replug()
{
    if (!cannot_replug().empty())
        throw std::logic_error(cannot_replug());
    unmount();
    mount();
}

void Stick::pull_out()
{
    // Needs a live FUSE process, so a stick already pulled out cannot be pulled again.
    if (!fuse_)
        throw std::logic_error(cannot_pull_out());
    // Killed before the lazy unmount, so what uses the mount sees it fail as it would on a stick
    // pulled out; mounted_ false keeps release from unmounting again.
    fuse_->kill_now();
    fuse_.reset();
    mounted_ = false;
    run_or_throw({"fusermount", "-uz", place_}, log("fusermount"));
}

void Stick::put_back()
{
    // A fresh mount: a new FUSE process and, for exfat, a new loop device.
    mount();
}

void Stick::fill()
{
    const std::string filler = place_ + "/" + filler_name;
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot make " + filler + ": " + std::strerror(errno));
    off_t written = 0;
    // Chunks fall from 1 MiB to one byte, so after a large write is refused the smaller ones take
    // what is left; 68 MiB stops a file system that never refuses.
    for (std::size_t chunk : {std::size_t(1) << 20, std::size_t(4096), std::size_t(512), std::size_t(1)})
        write_until_full(fd, chunk, written, 2 * fat32_image_bytes);
    ::fsync(fd);
    ::close(fd);
}

void Stick::free_space()
{
    const std::string filler = place_ + "/" + filler_name;
    // Throws if FILL is absent, as when fill was never called.
    if (::unlink(filler.c_str()) != 0)
        throw std::runtime_error("cannot remove " + filler + ": " + std::strerror(errno));
}

void Stick::make_read_only()
{
    // -i: the kernel's remount itself, without a FUSE mount helper.
    run_or_throw({"mount", "-i", "-o", "remount,ro", place_}, log("remount"));
}

void Stick::make_writable()
{
    // The same kernel remount as make_read_only, back to read-write.
    run_or_throw({"mount", "-i", "-o", "remount,rw", place_}, log("remount"));
}

} // namespace file_systems
