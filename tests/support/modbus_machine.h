// SPDX-License-Identifier: MIT
#pragma once
// The simulated machine of examples/simulated-machine, a pymodbus server, run for a test on
// a free port with its registers file in the test's own temporary directory, and ended by
// its process id; mbpoll reads and writes its registers from outside, as an independent
// client.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "temp_dir.h"

extern char** environ;

namespace velkaro::testing {

inline const std::string kModbusMachineScript =
    std::string(VELKARO_SOURCE_DIR) + "/examples/simulated-machine/modbus-machine.py";

class ModbusMachineProcess {
  public:
    // Starts the machine with the registers of `registersJson` ({"holding": {"0": 5}, ...}),
    // answering every request `delayMs` late, and waits until it listens.
    explicit ModbusMachineProcess(const std::string& registersJson, int delayMs = 0)
        : registers_(dir_.write("registers.json", registersJson)), delayMs_(delayMs) {
        start();
    }
    ~ModbusMachineProcess() { stop(); }
    ModbusMachineProcess(const ModbusMachineProcess&) = delete;
    ModbusMachineProcess& operator=(const ModbusMachineProcess&) = delete;

    int port() const { return port_; }

    // The registers the next start() begins with.
    void setRegisters(const std::string& registersJson) {
        dir_.write("registers.json", registersJson);
    }

    // Starts it again, on the port it had, with the registers it was started with.
    void start() {
        const std::filesystem::path portFile = dir_.path() / "port";
        std::filesystem::remove(portFile);
        std::vector<std::string> args = {
            kModbusMachineScript,    "--registers", registers_,        "--port",
            std::to_string(port_),   "--port-file", portFile.string(), "--delay-ms",
            std::to_string(delayMs_)};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Its own output goes to a file of its own, not into the test's.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (dir_.path() / "machine.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("cannot start " + kModbusMachineScript);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(portFile)) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                throw std::runtime_error("the simulated machine ended at its start");
            }
            if (std::chrono::steady_clock::now() > deadline) {
                stop();
                throw std::runtime_error("the simulated machine does not listen");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        port_ = std::stoi(readFile(portFile));
    }

    // Ends the machine (SIGKILL: a controller that is switched off says no goodbye).
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    // mbpoll's values of `count` registers of `table` (mbpoll's -t: "0" coils, "1"
    // discrete inputs, "3" input, "4" holding registers, "4:int", "4:float") from protocol
    // address `address`, one a line; `bigEndian` gives -B (high word first).
    std::vector<std::string> poll(const std::string& table, int address, int count = 1,
                                  bool bigEndian = false) const {
        const std::string command = "mbpoll -m tcp -a 1 -0 -1 -t " + table + " -r " +
                                    std::to_string(address) + " -c " + std::to_string(count) +
                                    (bigEndian ? " -B" : "") + " -p " + std::to_string(port_) +
                                    " 127.0.0.1 2>&1";
        std::vector<std::string> values;
        for (const std::string& line : run(command)) {
            const std::size_t tab = line.find("]: \t");
            if (line.starts_with('[') && tab != std::string::npos)
                values.push_back(line.substr(tab + 4));
        }
        return values;
    }

    // Writes `value` with mbpoll, as another client of the machine would.
    void put(const std::string& table, int address, const std::string& value) const {
        run("mbpoll -m tcp -a 1 -0 -1 -t " + table + " -r " + std::to_string(address) + " -p " +
            std::to_string(port_) + " 127.0.0.1 -- " + value + " 2>&1");
    }

  private:
    static std::vector<std::string> run(const std::string& command) {
        std::vector<std::string> lines;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) throw std::runtime_error("cannot run " + command);
        std::array<char, 512> buffer;
        std::string line;
        while (fgets(buffer.data(), buffer.size(), pipe)) {
            line += buffer.data();
            if (line.ends_with('\n')) {
                line.pop_back();
                lines.push_back(line);
                line.clear();
            }
        }
        pclose(pipe);
        return lines;
    }

    TempDir dir_;
    std::string registers_;
    int delayMs_;
    int port_ = 0;
    pid_t pid_ = 0;
};

}  // namespace velkaro::testing
