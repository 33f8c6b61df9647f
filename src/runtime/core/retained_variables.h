// SPDX-License-Identifier: MIT
#pragma once
// The process variables that the page wrote, kept in the state directory so that what the
// operator applied survives a restart. The file is a JSON object of each variable's name
// and its value as "TYPE VALUE", the form of the project's [Variables] lines:
//
//     {
//         "Ch-1.param_client<.formatdatum>": "Integer 1",
//         "Ch-1.param_client<.sprache>": "Integer 1036"
//     }

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/variant.h"
#include "host/services.h"
#include "runtime/core/end_of_turn.h"

namespace velkaro::runtime {

inline constexpr const char* kRetainedVariablesFile = "retained-variables.json";
// The number of the report of a file that was set aside ("Invalid file format").
inline constexpr int kRetainedVariablesDamaged = 321;

class RetainedVariables {
  public:
    // Reads the file at `path` (none there: nothing retained yet). A file that cannot be read
    // or parsed is renamed to the first free "<path>.damaged-<n>" and nothing is restored;
    // error() then says so. When even the renaming fails, nothing is retained in this run,
    // so that the damaged file is not overwritten.
    RetainedVariables(std::string path, host::FileSystem& files);
    // Writes what was kept and not yet written.
    ~RetainedVariables() { writeNow(); }
    RetainedVariables(const RetainedVariables&) = delete;
    RetainedVariables& operator=(const RetainedVariables&) = delete;

    // What the file held, in the order of the names.
    const std::vector<std::pair<std::string, Variant>>& restored() const { return restored_; }
    // Why the file was set aside, naming it and where it went; "" when it was read.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // Keeps `value` as `name`'s; when that changes what the file holds, the file is
    // replaced durably once the event being handled has been handled (end_of_turn.h), so
    // that the variables one OK writes make one replacement. A file that cannot be written
    // is told to `report` (set with setReporter); the values are kept in memory and written
    // with the next change.
    void keep(const std::string& name, const Variant& value);
    // Writes what was kept and not yet written now (before the run ends).
    void writeNow() { write_.now(); }
    void setReporter(std::function<void(const Failure&)> report) { report_ = std::move(report); }

  private:
    void write();

    std::string path_;
    host::FileSystem& files_;
    std::function<void(const Failure&)> report_;
    EndOfTurn write_{[this] { write(); }};
    std::vector<std::pair<std::string, Variant>> restored_;
    std::vector<std::pair<std::string, Variant>> kept_;  // sorted by name
    std::string error_;
    bool writable_ = true;
};

}  // namespace velkaro::runtime
