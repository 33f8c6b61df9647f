// SPDX-License-Identifier: MIT
#pragma once
// velkaro-panel's command line, parsed by Qt's QCommandLineParser: an option's value
// follows it as the next argument or after "=" (--project=DIR), and "--" ends the options.

#include <optional>
#include <string>
#include <vector>

namespace velkaro::app {

// What the command line asks for: the page, or only the usage or the version.
enum class Request { Run, Help, Version, NewProject, AddUser, RemoveUser, ListUsers };

struct CommandLine {
    Request request = Request::Run;
    std::string project;            // --project DIR (required for a run); --new-project DIR
    std::string script;             // --script FILE, "-" for standard input; "" for a window
    std::string driveC;             // --drive-c DIR
    std::string state;              // --state DIR
    std::optional<int> width;       // --width 800|1024|1280: sets "parameter<.aufloesung>"
    bool realClock = false;         // --real-clock: the window reads and sets the machine's clock
    bool kiosk = false;             // --kiosk: the page alone on the whole screen
    bool reportFirstFrame = false;  // --report-first-frame: measures the start-up
    std::string user;               // --add-user NAME, --remove-user NAME
    int level = 0;                  // --level N (0 to 5) of --add-user
};

// The parsed command line (`args` without the program's name), or nothing with `error`
// set to one line that names what is wrong. `--help`/`-h` and `--version` win over every
// other argument. A run needs --project naming a directory that holds the project's
// settings file, and a width the page is made for; so do the users' commands, of which one
// at a time is taken, --add-user with its --level.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

// The text of --help, its examples naming the installed examples when the program runs
// from an installation.
std::string usage();

}  // namespace velkaro::app
