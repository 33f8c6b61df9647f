// SPDX-License-Identifier: MIT
#include "jet2sqlite/conversion.h"

#include <sys/stat.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "jet2sqlite/child_process.h"
#include "jet2sqlite/conversion_error.h"
#include "jet2sqlite/jet_database.h"
#include "jet2sqlite/sqlite_output.h"

namespace velkaro::jet2sqlite {

namespace {

void reportUnreadableDate(std::ostream& warnings, const std::string& table, std::size_t row,
                          const std::string& column, double days) {
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", days);
    warnings << "warning: table \"" << table << "\", row " << row << ", column \"" << column
             << "\": the date value " << value
             << " lies outside Jet's calendar (100-01-01 to 9999-12-31); stored as NULL\n";
}

void copyTable(JetTable& table, SqliteOutput& output, ConversionSummary& summary,
               std::ostream& warnings) {
    output.beginTable(table.name(), table.columns());
    std::vector<Cell> cells;
    for (std::size_t row = 1; table.next(cells); ++row) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (const auto* date = std::get_if<UnreadableDate>(&cells[i])) {
                reportUnreadableDate(warnings, table.name(), row, table.columns()[i].name,
                                     date->days);
                ++summary.unreadableDates;
            }
        }
        output.insertRow(cells);
        ++summary.rows;
    }
}

// Reads every table of `input` into the SQLite file `path`: the work of the child process,
// its answer the line "ok TABLES ROWS DATES" or "error MESSAGE", then the warnings.
std::string convertInto(const std::filesystem::path& input, const std::filesystem::path& path) {
    std::ostringstream warnings;
    try {
        JetDatabase jet(input);
        ConversionSummary summary;
        SqliteOutput sqlite(path);
        for (const std::string& name : jet.userTables()) {
            JetTable table = jet.openTable(name);
            copyTable(table, sqlite, summary, warnings);
            ++summary.tables;
        }
        sqlite.commit();
        return "ok " + std::to_string(summary.tables) + " " + std::to_string(summary.rows) + " " +
               std::to_string(summary.unreadableDates) + "\n" + warnings.str();
    } catch (const ConversionError& error) {
        return "error " + std::string(error.what()) + "\n" + warnings.str();
    }
}

// What stands at a name that is no regular file, in words.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a socket";
}

// Refuses an output that exists, unless `overwrite` allows replacing it; and even then one
// that is no regular file (a device, a FIFO, a directory, a link: the rename would put a
// plain file in its place) or that is the input itself under another name.
void checkOutput(const std::filesystem::path& input, const std::filesystem::path& output,
                 Overwrite overwrite) {
    struct stat existing {};
    if (::lstat(output.c_str(), &existing) != 0) return;  // absent: written anew
    if (overwrite == Overwrite::Refuse) throw ConversionError(output.string() + ": exists already");
    if (!S_ISREG(existing.st_mode))
        throw ConversionError(output.string() + ": is " + kindOf(existing.st_mode) +
                              ", no regular file; not replaced");
    struct stat source {};
    if (::stat(input.c_str(), &source) == 0 && source.st_dev == existing.st_dev &&
        source.st_ino == existing.st_ino)
        throw ConversionError(output.string() + ": is the input " + input.string() +
                              " itself; not replaced");
}

}  // namespace

ConversionSummary convertJetToSqlite(const std::filesystem::path& input,
                                     const std::filesystem::path& output, Overwrite overwrite,
                                     std::ostream& warnings) {
    checkOutput(input, output, overwrite);
    TemporaryFile file(output);
    const std::string answer =
        runInChild([&] { return convertInto(input, file.path()); }, ChildLimits{},
                   input.string() + ": damaged Jet database", file.path());
    const std::size_t lineEnd = answer.find('\n');
    const std::string status = answer.substr(0, lineEnd);
    if (lineEnd != std::string::npos) warnings << answer.substr(lineEnd + 1);
    if (status.rfind("error ", 0) == 0) throw ConversionError(status.substr(6));
    ConversionSummary summary;
    std::istringstream numbers(status.substr(status.find(' ') + 1));
    if (status.rfind("ok ", 0) != 0 ||
        !(numbers >> summary.tables >> summary.rows >> summary.unreadableDates))
        throw ConversionError(input.string() + ": damaged Jet database (its reader failed)");
    checkOutput(input, output, overwrite);  // again: the conversion took a while
    file.moveIntoPlace(overwrite);
    return summary;
}

}  // namespace velkaro::jet2sqlite
