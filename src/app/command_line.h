#pragma once
// velkaro-panel's command line.

#include <optional>
#include <string>
#include <vector>

namespace velkaro::app {

struct CommandLine {
    std::string project;       // --project DIR (required)
    std::string script;        // --script FILE, "-" for standard input; "" for a window
    std::string driveC;        // --drive-c DIR
    std::string state;         // --state DIR
    std::optional<int> width;  // --width W: sets "parameter<.aufloesung>" for the run
    bool realClock = false;    // --real-clock: the window reads and sets the machine's clock
};

// The parsed command line, or nothing with `error` set.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

extern const char* const kUsage;

}  // namespace velkaro::app
