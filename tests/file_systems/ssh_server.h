#pragma once

#include "bench_folder.h"
#include "command.h"

#include <memory>
#include <string>

namespace file_systems {

// An SSH server of the test's own on 127.0.0.1 at a free port, with a
// host key and a client key made for it, which lets root in with that key
// only: the far end of a network folder.
class SshServer {
public:
    explicit SshServer(const BenchFolder& bench);

    int port() const { return port_; }
    const std::string& client_key() const { return client_key_; }
    const std::string& known_hosts() const { return known_hosts_; }

private:
    void make_keys(const BenchFolder& bench);
    bool start(const BenchFolder& bench);

    std::string client_key_;
    std::string known_hosts_;
    std::string host_key_;
    std::string authorized_;
    int port_ = 0;
    std::unique_ptr<Child> daemon_;
};

} // namespace file_systems
