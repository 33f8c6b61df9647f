// SPDX-License-Identifier: MIT
// make-demo-project DIR: writes the demo HMI project into DIR.

#include <exception>
#include <iostream>
#include <string>

#include "make-demo-project/demo_project.h"

namespace {

// Takes a single argument, answers the help and version options on standard output, and otherwise
// hands the argument to writeDemoProject as the output folder. The exit code is 0 on success, 1
// when writing throws and 2 for a wrong call; both kinds of error go to standard error.
const char* const kUsage =
    "Usage: make-demo-project DIR\n"
    "Writes the demo HMI project of velkaro-panel into DIR: the pictures for screens\n"
    "800, 1024 and 1280 pixels wide, the metafiles, the databases and the ini files.\n"
    "Files it writes are replaced, every other file is left alone.\n"
    "\n"
    "  -h, --help     prints this text and exits\n"
    "  --version      prints the version and exits\n"
    "\n"
    "A DIR that begins with - is refused; write ./-dir for such a folder.\n"
    "Example:\n"
    "  make-demo-project ~/demo-project && velkaro-panel --project ~/demo-project\n";

int usageError(const std::string& message) {
    std::cerr << "make-demo-project: " << message << " (see --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        // VELKARO_VERSION must be a macro for a string literal, since the compiler joins it to its
        // neighbours here.
        std::cout << "make-demo-project " VELKARO_VERSION "\n";
        return 0;
    }
    if (argc != 2) return usageError("expected one output folder");
    // Keeps a mistyped option such as --hlep from becoming a folder of that name.
    if (argv[1][0] == '-') return usageError(std::string("unknown option ") + argv[1]);
    try {
        velkaro::demo::writeDemoProject(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "make-demo-project: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
