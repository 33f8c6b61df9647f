// SPDX-License-Identifier: MIT
#pragma once
// Runs an automation script against the presets page: one command per line, queries
// printed on the output, and at the first malformed or impossible line
// "script:LINE: reason" on the error stream with exit status 2.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/hosting/fleet_link.h"
#include "app/hosting/host_keys.h"
#include "app/hosting/panel_host.h"
#include "app/scripts/script_lexer.h"
#include "app/scripts/script_reader.h"
#include "runtime/assembly/environment.h"

namespace velkaro::app {

class ScriptRunner {
  public:
    ScriptRunner(runtime::Environment& environment, std::ostream& out);

    // Runs each line of `script` as it is read, its output flushed after each; returns the
    // exit status (0 at its end, 2 at the first bad line, a line too long included, after
    // writing the reason to `err`). A page still alive is then terminated.
    int run(std::istream& script, std::ostream& err);

  private:
    using Args = std::vector<Token>;
    // A command of the script language: its name, how many arguments it takes (fewer or
    // more are the usage error "usage: USAGE") and what it does with them.
    struct Command {
        std::string_view name;
        std::size_t fewest;
        std::size_t most;
        std::string_view usage;
        void (*run)(ScriptRunner& runner, const Args& args);
    };
    // Every command, in one table made once (script_commands.cpp).
    static std::span<const Command> commands();

    void recordDrawing(ScriptReader& lines);
    void execute(const std::string& line);
    // The run's fleet link; a script error when the project shares no definitions.
    FleetLink& fleet();

    runtime::Environment& environment_;
    std::ostream& out_;
    PanelHost host_;
    std::int64_t journalShown_ = 0;     // the journal's newest row printed, or before the run
    std::unique_ptr<FleetLink> fleet_;  // with fleet settings only
    HostKeys keys_;
};

}  // namespace velkaro::app
