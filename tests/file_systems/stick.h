#pragma once

#include "bench_folder.h"
#include "command.h"
#include "ssh_server.h"

#include <memory>
#include <string>

namespace file_systems {

// The file systems a teacher's score folder sits on.
enum class Kind {
    host,     // the build machine's own disk, where the build tree is
    tmpfs,    // memory, as /tmp often is
    ext4,     // a loop device
    exfat,    // exfat-fuse on a loop device: a USB stick
    fat32,    // fusefat: a USB stick, short file names only
    ntfs,     // ntfs-3g on an image
    network,  // sshfs to an SSH server on 127.0.0.1
};

const char* name_of(Kind kind);

// Why this machine cannot give the file system (not root, no loop devices,
// no FUSE, a program missing); empty when it can.
std::string unavailable(Kind kind);

// One medium of a kind, mounted at a place in its bench folder (the
// build machine's own disk: a folder in the build tree) with the class's
// folder on it, and everything undone at the end: unmounted, its FUSE
// process ended, its loop device released.
class Stick {
public:
    Stick(Kind kind, const BenchFolder& bench);
    ~Stick();
    Stick(const Stick&) = delete;
    Stick& operator=(const Stick&) = delete;

    Kind kind() const { return kind_; }
    // The mount point.
    const std::string& place() const { return place_; }
    // The folder on the stick that holds the score file.
    std::string folder() const { return place_ + "/CLASS"; }
    std::string score_file() const { return folder() + "/zsm1.pkl"; }

    // Why a stick of this kind cannot be taken out and put in again,
    // pulled out, filled or made read-only here; empty when it can.
    std::string cannot_replug() const;
    std::string cannot_pull_out() const;
    std::string cannot_fill() const;
    std::string cannot_make_read_only() const;

    // Taken out properly (unmounted) and put in again at the same place.
    void replug();
    // Pulled out as a desktop sees it: the FUSE process killed, then a lazy
    // unmount; the place is an empty folder until put back.
    void pull_out();
    void put_back();

    // Every free byte taken by a file of the test's own beside the class's
    // folder; free_space removes it.
    void fill();
    void free_space();

    // A remount read-only and back.
    void make_read_only();
    void make_writable();

private:
    void plug_in_first();
    // Everything undone; called once, by the destructor or a failed start.
    void release() noexcept;
    void make_medium();
    void mount();
    void unmount();
    void attach_loop_device();
    void detach_loop_device();
    void start_fuse(const std::vector<std::string>& argv);
    std::string log(const std::string& what);

    Kind kind_;
    const BenchFolder& bench_;
    std::string image_;
    std::string loop_device_;
    std::string server_disk_;
    std::string place_;
    std::unique_ptr<SshServer> server_;
    std::unique_ptr<Child> fuse_;
    bool mounted_ = false;
    int logs_ = 0;
};

} // namespace file_systems
