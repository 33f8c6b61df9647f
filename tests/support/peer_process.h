// SPDX-License-Identifier: MIT
#pragma once
// A peer program that a test starts on its own files (a server, a pseudo-terminal pair),
// its output in a log file of the test's, ended by its process id.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace velkaro::testing {

class PeerProcess {
  public:
    PeerProcess() = default;
    ~PeerProcess() { stop(); }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Starts `args` (the program first, found on PATH unless it is a path) with its output
    // appended to `log`, and waits, at most 20 s, until every file of `ready` exists.
    void start(std::vector<std::string> args, const std::filesystem::path& log,
               const std::vector<std::filesystem::path>& ready) {
        stop();
        for (const auto& file : ready) std::filesystem::remove(file);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (const auto& file : ready) {
            while (!std::filesystem::exists(file)) {
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = 0;
                    throw std::runtime_error(args[0] + " ended at its start");
                }
                if (std::chrono::steady_clock::now() > deadline) {
                    stop();
                    throw std::runtime_error(args[0] + " did not make " + file.string());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

    // Ends the program (SIGKILL: a controller that is switched off says no goodbye).
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = 0;
};

}  // namespace velkaro::testing
