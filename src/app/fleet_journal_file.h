// SPDX-License-Identifier: MIT
#pragma once
// The fleet's journal: one line for each definition taken from another panel and each edit
// that lost against a newer one, appended to a file of the state directory:
//
//     2026-12-26T00:41:07.120Z | received | zeit_hh 0 | from panel-a | Min 0 Max 23 Pass 3 -> Min 0
//     Max 20 Pass 3 2026-12-26T00:41:09.004Z | superseded | zeit_hh 0 | edit of panel-b Min 0 Max
//     21 Pass 3 | by panel-a Min 0 Max 20 Pass 3

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/services/fleet/fleet_client.h"

namespace velkaro::app {

class FleetJournalFile : public runtime::fleet::FleetJournal {
  public:
    FleetJournalFile(std::string path, std::function<std::int64_t()> wallClock)
        : path_(std::move(path)), wallClock_(std::move(wallClock)) {}

    void received(const runtime::fleet::SharedDefinition& applied,
                  const runtime::fleet::DefinitionValues& before) override;
    void superseded(const runtime::fleet::SharedDefinition& loser,
                    const runtime::fleet::SharedDefinition& winner) override;

  private:
    // Appends one line; a journal that cannot be written is reported and never holds up
    // the definition.
    void append(const std::string& event, const std::string& details);

    std::string path_;
    std::function<std::int64_t()> wallClock_;
};

}  // namespace velkaro::app
