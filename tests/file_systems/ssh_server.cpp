/*
 * Starts a private sshd for the tests on 127.0.0.1. The constructor first makes a host key and a
 * client key in the bench folder and authorizes the client key. It then writes an sshd_config and
 * a known_hosts for a newly picked port and runs sshd in the foreground as a Child. make_keys must
 * come before start, because start reads host_key_'s .pub line and names host_key_ and authorized_
 * in the config. start reports false when sshd exits or never takes a connection, and the
 * constructor gives up with sshd.log's first line after three such attempts.
 */
#include "ssh_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace file_systems {

namespace {

constexpr const char* loopback = "127.0.0.1";

// Parses the fixed dotted address into network byte order for sin_addr in both socket helpers.
in_addr loopback_address()
{
    in_addr address{};
    ::inet_pton(AF_INET, loopback, &address);
    return address;
}

// A port on 127.0.0.1 that nothing listens on now.
int free_port()
{
    // Binding with port 0 has the kernel choose an unused port, which getsockname reads back. The
    // socket is closed before returning, so the port is free only when checked, and each start
    // attempt picks a new one.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = loopback_address();
    socklen_t length = sizeof address;
    const bool bound = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                       && ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (s >= 0)
        ::close(s);
    if (!bound)
        throw std::runtime_error("no free port on 127.0.0.1");
    // sin_port is in network order; ntohs gives the number written into the config and
    // known_hosts.
    return ntohs(address.sin_port);
}

// True only when a TCP connect to the port succeeds; the socket is closed at once, without any SSH
// exchange.
bool accepts_connections(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = loopback_address();
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0)
        ::close(s);
    return connected;
}

// Yields an empty string when the file cannot be opened or is empty, since getline then leaves
// line empty.
std::string first_line(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Replaces the file's contents; checking the flushed stream turns a failed open or write into an
// exception naming the path.
void write_text(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace

SshServer::SshServer(const BenchFolder& bench)
{
    make_keys(bench);
    // sshd refuses to start without its privilege separation folder, which
    // the system's service would have made.
    ::mkdir("/run/sshd", 0755);
    // Each attempt picks its own port and rewrites the config and known_hosts.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (start(bench))
            return;
    throw std::runtime_error("sshd did not start: " + first_line(bench.file("sshd.log")));
}

void SshServer::make_keys(const BenchFolder& bench)
{
    host_key_ = bench.file("host_key");
    client_key_ = bench.file("client_key");
    authorized_ = bench.file("authorized_keys");
    // -N "" makes both keys without a passphrase, so neither sshd nor the sshfs client asks for
    // one; -f writes the key and its .pub beside it.
    for (const std::string& key : {host_key_, client_key_})
        run_or_throw({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "chengzhang-test", "-f", key},
                     bench.file("ssh-keygen.log"));
    // authorized_keys holds exactly one line: the client's public key.
    write_text(authorized_, first_line(client_key_ + ".pub") + "\n");
}

bool SshServer::start(const BenchFolder& bench)
{
    port_ = free_port();
    const std::string config = bench.file("sshd_config");
    std::ostringstream settings;
    // Key logins only, listening on loopback alone; StrictModes no accepts the key files in the
    // bench folder whatever their owners and modes, and internal-sftp serves sshfs without a
    // separate sftp-server program.
    settings << "ListenAddress " << loopback << ':' << port_ << "\n"
             << "HostKey " << host_key_ << "\n"
             << "AuthorizedKeysFile " << authorized_ << "\n"
             << "PermitRootLogin prohibit-password\n"
             << "PasswordAuthentication no\n"
             << "KbdInteractiveAuthentication no\n"
             << "UsePAM no\n"
             << "StrictModes no\n"
             << "PidFile none\n"
             << "Subsystem sftp internal-sftp\n";
    write_text(config, settings.str());
    known_hosts_ = bench.file("known_hosts");
    write_text(known_hosts_, "[" + std::string(loopback) + "]:" + std::to_string(port_) + " "
                                 + first_line(host_key_ + ".pub") + "\n");
    // -D keeps sshd in the foreground so the Child tracks the daemon itself; -e sends its log to
    // stderr instead of syslog.
    daemon_ = std::make_unique<Child>(std::vector<std::string>{"/usr/sbin/sshd", "-D", "-e", "-f", config},
                                      bench.file("sshd.log"));
    const int port = port_;
    Child& daemon = *daemon_;
    // The wait ends early if sshd exits; the final running() check makes an exited sshd a failed
    // attempt even when something answered on the port.
    return wait_until([&] { return !daemon.running() || accepts_connections(port); }) && daemon.running();
}

} // namespace file_systems
