// SPDX-License-Identifier: MIT
#pragma once
// The simulated machine of examples/simulated-machine, a pymodbus server, run for a test on
// a free port with its registers file in the test's own temporary directory, and ended by
// its process id; with a serial line it also speaks Modbus RTU on one end of a
// pseudo-terminal pair that socat makes for the test (and ends by its process id), the
// panel's end being device(). mbpoll reads and writes its registers from outside over TCP,
// as an independent client.

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "files.h"
#include "peer_process.h"
#include "temp_dir.h"

namespace velkaro::testing {

inline const std::string kModbusMachineScript =
    std::string(VELKARO_SOURCE_DIR) + "/examples/simulated-machine/modbus-machine.py";

enum class MachineLine { Tcp, Serial };

class ModbusMachineProcess {
  public:
    // Starts the machine with the registers of `registersJson` ({"holding": {"0": 5}, ...}),
    // answering every request `delayMs` late, and waits until it listens.
    explicit ModbusMachineProcess(const std::string& registersJson, int delayMs = 0,
                                  MachineLine line = MachineLine::Tcp)
        : registers_(dir_.write("registers.json", registersJson)), delayMs_(delayMs) {
        if (line == MachineLine::Serial) {
            // A pseudo-terminal takes no parity: the line runs 8N1.
            socat_.start({"socat", "-d", "-d", "pty,raw,echo=0,link=" + end("machine"),
                          "pty,raw,echo=0,link=" + end("panel")},
                         dir_.path() / "socat.log", {end("machine"), end("panel")});
        }
        start();
    }
    ModbusMachineProcess(const ModbusMachineProcess&) = delete;
    ModbusMachineProcess& operator=(const ModbusMachineProcess&) = delete;

    int port() const { return port_; }
    // The panel's end of the serial line.
    std::string device() const { return end("panel"); }

    // The registers the next start() begins with.
    void setRegisters(const std::string& registersJson) {
        dir_.write("registers.json", registersJson);
    }

    // Starts it again, on the port (and line) it had, with the registers it was started
    // with.
    void start() {
        const std::filesystem::path portFile = dir_.path() / "port";
        std::vector<std::string> args = {
            kModbusMachineScript,    "--registers", registers_,        "--port",
            std::to_string(port_),   "--port-file", portFile.string(), "--delay-ms",
            std::to_string(delayMs_)};
        if (socat_.running())
            args.insert(args.end(), {"--serial", end("machine"), "--parity", "N"});
        machine_.start(args, dir_.path() / "machine.log", {portFile});
        port_ = std::stoi(readFile(portFile));
    }

    // Ends the machine (SIGKILL: a controller that is switched off says no goodbye).
    void stop() { machine_.stop(); }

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
    std::string end(const char* name) const {
        return (dir_.path() / (std::string(name) + "-line")).string();
    }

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
    // Declared after the directory, so that they end before it goes: the machine first.
    PeerProcess socat_;
    PeerProcess machine_;
};

}  // namespace velkaro::testing
