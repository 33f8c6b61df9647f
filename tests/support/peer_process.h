// SPDX-License-Identifier: MIT
#pragma once
// A peer program that a test starts on its own files (a server, a pseudo-terminal pair),
// its output in a log file of the test's, ended by its process id, and by the system when
// the test ends without ending it (a crash).

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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
        const std::string program = onPath(args[0]), logFile = log.string();
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("cannot start " + args[0]);
        if (pid_ == 0) {
            // Only what is safe between fork and exec in a process with threads. The peer
            // ends with the test, should the test end without ending it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            const int out = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
            execve(program.c_str(), argv.data(), environ);
            _exit(127);
        }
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
    // The path of `program`: itself when it names a path, else the first on PATH.
    static std::string onPath(const std::string& program) {
        if (program.find('/') != std::string::npos) return program;
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        for (std::size_t from = 0; from <= dirs.size();) {
            const std::size_t to = std::min(dirs.find(':', from), dirs.size());
            const std::string candidate = dirs.substr(from, to - from) + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            from = to + 1;
        }
        throw std::runtime_error(program + " is not on PATH");
    }

    pid_t pid_ = 0;
};

}  // namespace velkaro::testing
