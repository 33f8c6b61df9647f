#include "app/command_line.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "runtime/services/project_settings.h"

namespace velkaro::app {

const char* const kUsage =
    "usage: velkaro-panel --project DIR [--script FILE|-] [--drive-c DIR] [--state DIR]\n"
    "                     [--width 800|1024|1280] [--real-clock] [--kiosk]\n"
    "       velkaro-panel --help | --version\n"
    "\n"
    "Shows the presets page of the HMI project DIR in a window, or runs it from an\n"
    "automation script without a screen (docs/automation.md).\n"
    "\n"
    "  --project DIR     the HMI project (a directory with velkaro-project.ini)\n"
    "  --script FILE     runs the script FILE (- for standard input) instead of a window\n"
    "  --drive-c DIR     where the page's C:\\ lies\n"
    "  --state DIR       where the run keeps its error log and simulated clock\n"
    "  --width W         the screen width the page is laid out for: 800, 1024 or 1280\n"
    "  --real-clock      a window run reads and sets the machine's clock\n"
    "  --kiosk           the page alone on the whole screen; F12 opens the engineer's menu\n"
    "  -h, --help        prints this text\n"
    "  --version         prints the version\n";

namespace {

// Why `dir` cannot be run as a project, or "" when it can.
std::string projectRefusal(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(dir, error)) return "no project directory " + dir;
    if (!fs::is_regular_file(fs::path(dir) / runtime::kProjectSettingsFile, error))
        return dir + " is no HMI project: it has no " + runtime::kProjectSettingsFile;
    return {};
}

// The width the page is made for that `text` names, or nothing.
std::optional<int> pageWidth(const std::string& text) {
    for (int width : {800, 1024, 1280})
        if (text == std::to_string(width)) return width;
    return std::nullopt;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine line;
    const std::map<std::string, bool*> switches = {{"--real-clock", &line.realClock},
                                                   {"--kiosk", &line.kiosk}};
    const char* const valued[] = {"--project", "--script", "--drive-c", "--state", "--width"};
    std::map<std::string, std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.request = Request::Help;
            return line;
        }
        if (arg == "--version") {
            line.request = Request::Version;
            return line;
        }
        if (auto it = switches.find(arg); it != switches.end()) {
            *it->second = true;
        } else if (std::find(std::begin(valued), std::end(valued), arg) == std::end(valued)) {
            error = "unknown argument " + arg + " (see --help)";
            return std::nullopt;
        } else if (i + 1 == args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        } else {
            given[arg] = args[++i];
        }
    }
    line.project = given["--project"];
    line.script = given["--script"];
    line.driveC = given["--drive-c"];
    line.state = given["--state"];
    if (auto it = given.find("--width"); it != given.end()) {
        line.width = pageWidth(it->second);
        if (!line.width) {
            error = "--width must be 800, 1024 or 1280, not " + it->second;
            return std::nullopt;
        }
    }
    if (line.project.empty()) {
        error = "--project is required (see --help)";
        return std::nullopt;
    }
    error = projectRefusal(line.project);
    if (!error.empty()) return std::nullopt;
    return line;
}

}  // namespace velkaro::app
