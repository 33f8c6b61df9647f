// SPDX-License-Identifier: MIT
#pragma once
// The misbehaving Modbus TCP server of tests/peers, run for a test on a free port with its
// log in the test's own temporary directory, and ended by its process id.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../support/files.h"
#include "../support/peer_process.h"
#include "../support/temp_dir.h"

namespace velkaro::testing {

class MisbehavingMachine {
  public:
    // One request as the server logged it.
    struct Request {
        int connection, transaction, unit, function, address, quantity;
    };

    // Starts the server with `fault` (one of those its script names), its holding registers
    // `holding` ("ADDRESS=VALUE" each) set, and waits until it listens.
    explicit MisbehavingMachine(const std::string& fault,
                                const std::vector<std::string>& holding = {}) {
        const std::filesystem::path portFile = dir_.path() / "port";
        std::vector<std::string> args{
            std::string(VELKARO_SOURCE_DIR) + "/tests/peers/misbehaving_modbus.py",
            "--port-file",
            portFile.string(),
            "--log",
            log().string(),
            "--fault",
            fault};
        for (const std::string& setting : holding) args.insert(args.end(), {"--holding", setting});
        process_.start(args, dir_.path() / "output.log", {portFile});
        port_ = std::stoi(readFile(portFile));
    }

    int port() const { return port_; }
    void stop() { process_.stop(); }

    // The connections it accepted so far.
    int connections() const {
        int count = 0;
        for (const std::string& line : lines())
            if (line.starts_with("connect ")) ++count;
        return count;
    }

    // The requests it received so far, in order.
    std::vector<Request> requests() const {
        std::vector<Request> all;
        for (const std::string& line : lines()) {
            std::istringstream in(line);
            std::string word;
            Request r{};
            if (in >> word && word == "request" &&
                in >> r.connection >> r.transaction >> r.unit >> r.function >> r.address >>
                    r.quantity)
                all.push_back(r);
        }
        return all;
    }

  private:
    std::filesystem::path log() const { return dir_.path() / "events.log"; }
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::istringstream in(readFile(log()));
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

    TempDir dir_;
    PeerProcess process_;
    int port_ = 0;
};

}  // namespace velkaro::testing
