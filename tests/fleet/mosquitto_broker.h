// SPDX-License-Identifier: MIT
#pragma once
// A real mosquitto broker for a test: its own configuration, password and persistence
// files in a temporary directory, on a free port of the loopback interface, started and
// ended by its process id (and by the system, should the process that started it die
// first). Stopping and starting it again keeps its port and its retained messages, as a
// broker that restarts does. It logs every packet, so that a test can see what it sent to
// whom.

#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "../support/files.h"
#include "../support/temp_dir.h"
#include "certificates.h"

namespace velkaro::testing {

class MosquittoBroker {
  public:
    // With Tls the listener takes only TLS, with a certificate for 127.0.0.1 from an
    // authority of its own (caFile()).
    enum Transport { Plain, Tls };

    // Anonymous clients are refused once a user exists.
    explicit MosquittoBroker(std::vector<std::pair<std::string, std::string>> users = {},
                             Transport transport = Plain)
        : port_(freePort()) {
        // Started by root, mosquitto would become the user "mosquitto", who cannot read
        // the test's private directory.
        std::string config = "user " + std::string(getpwuid(getuid())->pw_name) + "\nlistener " +
                             std::to_string(port_) +
                             " 127.0.0.1\n"
                             "persistence true\n"
                             "persistence_location " +
                             dir_.path().string() + "/\nlog_type all\nlog_dest file " +
                             trafficLog().string() + "\n";
        if (transport == Tls) {
            makeAuthority(dir_.path(), "Line test authority");
            makeServerCertificate(dir_.path());
            config += "cafile " + caFile() + "\ncertfile " + (dir_.path() / "server.pem").string() +
                      "\nkeyfile " + (dir_.path() / "server.key").string() + "\n";
        }
        if (users.empty()) {
            config += "allow_anonymous true\n";
        } else {
            const std::string passwords = dir_.write("passwords", "");
            for (const auto& [user, password] : users) {
                if (QProcess::execute("mosquitto_passwd", {"-b", QString::fromStdString(passwords),
                                                           QString::fromStdString(user),
                                                           QString::fromStdString(password)}) != 0)
                    throw std::runtime_error("mosquitto_passwd failed");
            }
            config += "allow_anonymous false\npassword_file " + passwords + "\n";
        }
        configFile_ = dir_.write("mosquitto.conf", config);
        start();
    }
    ~MosquittoBroker() { stop(); }
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    int port() const { return port_; }
    // The authority of a Tls broker's certificate.
    std::string caFile() const { return (dir_.path() / "ca.pem").string(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    void start() {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const std::string log = (dir_.path() / "broker.log").string();
            freopen(log.c_str(), "a", stdout);
            freopen(log.c_str(), "a", stderr);
            execlp("mosquitto", "mosquitto", "-c", configFile_.c_str(), nullptr);
            _exit(127);
        }
        waitUntilListening();
    }

    // Ends the broker with SIGTERM (it saves its retained messages) and waits for it.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // The topics of the messages the broker sent to the client `id` so far, in order.
    std::vector<std::string> topicsSentTo(const std::string& id) const {
        std::vector<std::string> topics;
        std::istringstream log(readFile(trafficLog()));
        const std::string sending = ": Sending PUBLISH to " + id + " (";
        for (std::string line; std::getline(log, line);) {
            const std::size_t at = line.find(sending);
            if (at == std::string::npos) continue;
            const std::size_t open = line.find('\'', at);
            topics.push_back(line.substr(open + 1, line.find('\'', open + 1) - open - 1));
        }
        return topics;
    }

    // Every packet the broker sent or received, a line each.
    std::filesystem::path trafficLog() const { return dir_.path() / "traffic.log"; }

  private:
    static int freePort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no free port");
        close(s);
        return ntohs(address.sin_port);
    }

    void waitUntilListening() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(port_));
            const bool up = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(s);
            if (up) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("mosquitto did not start on port " + std::to_string(port_));
    }

    TempDir dir_;
    int port_;
    std::string configFile_;
    pid_t pid_ = -1;
};

}  // namespace velkaro::testing
