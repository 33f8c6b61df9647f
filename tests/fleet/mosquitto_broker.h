// SPDX-License-Identifier: MIT
#pragma once
// A real mosquitto broker for a test: its own configuration, password and persistence
// files in a temporary directory, on a free port of the loopback interface, started and
// ended by its process id (and by the system, should the process that started it die
// first). Stopping and starting it again keeps its port and its retained messages, as a
// broker that restarts does, unless it restarts without its store. It logs every packet,
// so that a test can see what it sent to whom.

#include <mosquitto.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <atomic>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../support/files.h"
#include "../support/temp_dir.h"
#include "certificates.h"

namespace velkaro::testing {

struct BrokerOptions {
    // Anonymous clients are refused once a user exists.
    std::vector<std::pair<std::string, std::string>> users;
    // The listener takes only TLS, with a certificate for 127.0.0.1 from an authority of
    // its own (MosquittoBroker::caFile()).
    bool tls = false;
    // The line's configuration as the documentation gives it
    // (examples/mosquitto/velkaro.conf with its ACL), with the test's own listener and files
    // in place of the ones it names, and these further lines of its ACL.
    bool asDocumented = false;
    std::string moreAcl;
    std::string moreLines;  // of configuration, last
    bool logsPackets = true;
};

class MosquittoBroker {
  public:
    explicit MosquittoBroker(const BrokerOptions& options = {}) : port_(freePort()) {
        // Started by root, mosquitto would become the user "mosquitto", who cannot read
        // the test's private directory.
        std::string own = "user " + std::string(getpwuid(getuid())->pw_name) +
                          "\npersistence true\npersistence_location " + dir_.path().string() +
                          "/\nlog_type " + (options.logsPackets ? "all" : "error") +
                          "\nlog_dest file " + trafficLog().string() + "\n";
        std::string listener = "listener " + std::to_string(port_) + " 127.0.0.1\n";
        if (options.tls) {
            makeAuthority(dir_.path(), "Line test authority");
            makeServerCertificate(dir_.path());
            listener += "cafile " + caFile() + "\ncertfile " +
                        (dir_.path() / "server.pem").string() + "\nkeyfile " +
                        (dir_.path() / "server.key").string() + "\n";
        }
        if (options.users.empty()) {
            listener += "allow_anonymous true\n";
        } else {
            const std::string passwords = dir_.write("passwords", "");
            for (const auto& [user, password] : options.users) {
                if (QProcess::execute("mosquitto_passwd", {"-b", QString::fromStdString(passwords),
                                                           QString::fromStdString(user),
                                                           QString::fromStdString(password)}) != 0)
                    throw std::runtime_error("mosquitto_passwd failed");
            }
            listener += "allow_anonymous false\npassword_file " + passwords + "\n";
        }
        std::string config = own + listener;
        if (options.asDocumented) {
            const std::string acl = readFile(std::filesystem::path(VELKARO_SOURCE_DIR) /
                                             "examples/mosquitto/velkaro.acl");
            config = own + documentedWith(listener + "acl_file " +
                                          dir_.write("velkaro.acl", acl + options.moreAcl) + "\n");
        }
        configFile_ = dir_.write("mosquitto.conf", config + options.moreLines);
        start();
    }
    ~MosquittoBroker() { stop(); }
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // The authority of a TLS broker's certificate.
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

    // Kills the broker, removes what it saved and starts it again: a broker that lost its
    // store.
    void restartWithoutStore() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        std::filesystem::remove(dir_.path() / "mosquitto.db");
        start();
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

    // The lines of its traffic log that hold `text`.
    std::size_t logLinesWith(const std::string& text) const {
        std::istringstream log(readFile(trafficLog()));
        std::size_t count = 0;
        for (std::string line; std::getline(log, line);) count += line.find(text) != line.npos;
        return count;
    }

    // Every packet the broker sent or received, a line each.
    std::filesystem::path trafficLog() const { return dir_.path() / "traffic.log"; }

    // Publishes each (topic, payload) retained at QoS 1 as the anonymous or named client,
    // and waits until the broker has taken them all.
    void publishRetained(const std::vector<std::pair<std::string, std::string>>& messages,
                         const std::string& user = "", const std::string& password = "") const {
        publishRetained(port_, messages, user, password);
    }
    // The same to the broker on `port`.
    static void publishRetained(int port,
                                const std::vector<std::pair<std::string, std::string>>& messages,
                                const std::string& user = "", const std::string& password = "") {
        mosquitto_lib_init();
        std::atomic<std::size_t> acknowledged = 0;
        mosquitto* client = mosquitto_new(nullptr, true, &acknowledged);
        mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        if (!user.empty()) mosquitto_username_pw_set(client, user.c_str(), password.c_str());
        mosquitto_publish_callback_set(client, [](mosquitto*, void* count, int) {
            ++*static_cast<std::atomic<std::size_t>*>(count);
        });
        if (mosquitto_connect(client, "127.0.0.1", port, 60) != MOSQ_ERR_SUCCESS)
            throw std::runtime_error("the publisher can not connect");
        mosquitto_loop_start(client);
        for (const auto& [topic, payload] : messages) {
            while (mosquitto_publish(client, nullptr, topic.c_str(),
                                     static_cast<int>(payload.size()), payload.data(), 1,
                                     true) != MOSQ_ERR_SUCCESS)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (acknowledged < messages.size() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        mosquitto_disconnect(client);
        mosquitto_loop_stop(client, false);
        mosquitto_destroy(client);
        if (acknowledged < messages.size()) throw std::runtime_error("the broker took too few");
    }

  private:
    // The documented configuration with `listener` (the test's listener with its
    // certificate, password and ACL files) in place of the lines that name the broker's
    // machine's.
    static std::string documentedWith(const std::string& listener) {
        std::istringstream documented(readFile(std::filesystem::path(VELKARO_SOURCE_DIR) /
                                               "examples/mosquitto/velkaro.conf"));
        std::string config;
        for (std::string line; std::getline(documented, line);) {
            const std::string key = line.substr(0, line.find(' '));
            if (key == "listener") {
                config += listener;
            } else if (key != "cafile" && key != "certfile" && key != "keyfile" &&
                       key != "allow_anonymous" && key != "password_file" && key != "acl_file") {
                config += line + "\n";
            }
        }
        return config;
    }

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
        throw std::runtime_error("mosquitto did not start on port " + std::to_string(port_) + ": " +
                                 readFile(dir_.path() / "broker.log") + readFile(trafficLog()));
    }

    TempDir dir_;
    int port_;
    std::string configFile_;
    pid_t pid_ = -1;
};

}  // namespace velkaro::testing
