// SPDX-License-Identifier: MIT
#include "app/fleet_journal_file.h"

#include <fstream>

#include "app/fleet_link.h"
#include "base/variant.h"

namespace velkaro::app {

using runtime::fleet::DefinitionValues;
using runtime::fleet::SharedDefinition;

namespace {

// Shared by both kinds of line, so a journal reader can compare old and new limits word for word.
std::string limits(const DefinitionValues& v) {
    return "Min " + formatNumber(v.min) + " Max " + formatNumber(v.max) + " Pass " +
           std::to_string(v.pass);
}

// Names the definition the same way in both events: varName zeit_hh with offset 0 gives "zeit_hh
// 0".
std::string setting(const SharedDefinition& d) {
    return d.key.varName + " " + std::to_string(d.key.offset);
}

}  // namespace

// The limits on the left of the arrow come from before, those on the right from applied.values.
void FleetJournalFile::received(const SharedDefinition& applied, const DefinitionValues& before) {
    append("received", setting(applied) + " | from " + applied.panel + " | " + limits(before) +
                           " -> " + limits(applied.values));
}

void FleetJournalFile::superseded(const SharedDefinition& loser, const SharedDefinition& winner) {
    append("superseded", setting(loser) + " | edit of " + loser.panel + " " + limits(loser.values) +
                             " | by " + winner.panel + " " + limits(winner.values));
}

void FleetJournalFile::append(const std::string& event, const std::string& details) {
    // Opened anew for each line. A failed open needs no test here: it leaves the stream failed,
    // the output below does nothing, and the last check reports it.
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << runtime::fleet::utcTime(wallClock_()) << " | " << event << " | " << details << "\n";
    // Without the flush, a write error could first show up when the stream closes, after the
    // check.
    out.flush();
    if (!out) reportFleetProblem("The fleet's journal " + path_ + " can not be written");
}

}  // namespace velkaro::app
