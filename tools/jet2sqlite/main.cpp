// SPDX-License-Identifier: MIT
// jet2sqlite: converts a Microsoft Jet database (.mdb, .vws) into the runtime's SQLite form.
// Exit status 0 on success, 1 when the conversion fails, 2 for a wrong command line.

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "jet2sqlite/conversion.h"
#include "jet2sqlite/conversion_error.h"

namespace {

// Reads the command line in one pass, hands the two file names to convertJetToSqlite and turns its
// outcome into messages and an exit status. Warnings and errors go to standard error; the summary
// of a successful run goes to standard output.
constexpr const char* kUsage =
    "usage: jet2sqlite [--force] INPUT.mdb OUTPUT.sqlite\n"
    "       jet2sqlite -h | --help | --version\n"
    "Converts every user table of the Jet database INPUT into the new SQLite database\n"
    "OUTPUT. An existing OUTPUT is kept unless --force is given, which replaces only a\n"
    "regular file that is not INPUT itself.\n";

// Returns the status instead of exiting, so that main can end with "return usageError(...)".
int usageError(const std::string& message) {
    std::cerr << "jet2sqlite: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velkaro::jet2sqlite;
    Overwrite overwrite = Overwrite::Refuse;
    std::vector<std::string> files;
    // Options may stand before, between or after the file names. The first help, version or
    // unknown option ends the run at once, whatever follows it.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--force") {
            overwrite = Overwrite::Allow;
        } else if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (argument == "--version") {
            std::cout << "jet2sqlite " VELKARO_VERSION "\n";
            return 0;
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" does not get here, as it counts as a file name. A file whose name starts
            // with "-" has to be written as "./-name".
            return usageError("unknown option " + argument);
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 2) return usageError("expected an input and an output file");

    // SQLite text is UTF-8; mdbtools delivers text in the character set this names.
    setenv("MDBICONV", "UTF-8", 1);
    // The variable has to be set by now: the database is read in a forked child, which inherits
    // this environment.
    try {
        const ConversionSummary summary =
            convertJetToSqlite(files[0], files[1], overwrite, std::cerr);
        if (summary.unreadableDates > 0)
            std::cerr << "jet2sqlite: " << summary.unreadableDates
                      << " date value(s) could not be converted and were stored as NULL\n";
        std::cout << "converted " << summary.tables << " table(s), " << summary.rows
                  << " row(s) into " << files[1] << "\n";
        return 0;
    } catch (const ConversionError& error) {
        std::cerr << "jet2sqlite: " << error.what() << "\n";
        return 1;
    }
}
