#include "app/command_line.h"

#include <map>

namespace velkaro::app {

const char* const kUsage =
    "usage: velkaro-panel --project DIR [--script FILE|-] [--drive-c DIR] [--state DIR]\n"
    "                     [--width 800|1024|1280] [--real-clock]\n";

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine line;
    const std::map<std::string, std::string*> options = {{"--project", &line.project},
                                                         {"--script", &line.script},
                                                         {"--drive-c", &line.driveC},
                                                         {"--state", &line.state}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--real-clock") {
            line.realClock = true;
            continue;
        }
        const bool hasValue = i + 1 < args.size();
        if (auto it = options.find(arg); it != options.end()) {
            if (!hasValue) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            *it->second = args[++i];
        } else if (arg == "--width") {
            if (!hasValue) {
                error = "--width needs a value";
                return std::nullopt;
            }
            try {
                line.width = std::stoi(args[++i]);
            } catch (const std::exception&) {
                error = "--width needs a number";
                return std::nullopt;
            }
        } else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
    }
    if (line.project.empty()) {
        error = "--project is required";
        return std::nullopt;
    }
    return line;
}

}  // namespace velkaro::app
