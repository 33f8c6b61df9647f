// SPDX-License-Identifier: MIT
#pragma once
// Runs an automation script against the presets page: one command per line, queries
// printed on the output, and at the first malformed or impossible line
// "script:LINE: reason" on the error stream with exit status 2.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/hosting/fleet_link.h"
#include "app/hosting/panel_host.h"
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
    void recordDrawing(ScriptReader& lines);
    void execute(const std::string& line);

    runtime::Environment& environment_;
    std::ostream& out_;
    PanelHost host_;
    std::int64_t journalShown_ = 0;     // the journal's newest row printed, or before the run
    std::unique_ptr<FleetLink> fleet_;  // with fleet settings only
};

}  // namespace velkaro::app
