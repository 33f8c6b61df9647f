// SPDX-License-Identifier: MIT
#pragma once
// Versions of shared definitions as hybrid logical clocks: the wall time of the edit in
// milliseconds, a counter that orders edits within one millisecond (and edits made after a
// message from a panel whose clock runs ahead), and the panel that made the edit. Versions
// are ordered by these three in turn, so that every panel picks the same newest edit
// whatever the order in which the edits arrive, and an edit made after seeing another is
// always newer than it, even when the two panels' clocks disagree. A counter that reaches
// its end carries into the wall time.

#include <compare>
#include <cstdint>
#include <string>

namespace velkaro::runtime::fleet {

struct Version {
    std::int64_t wallMs = 0;
    std::uint32_t counter = 0;
    std::string panel;

    auto operator<=>(const Version&) const = default;
    bool none() const { return wallMs == 0 && counter == 0 && panel.empty(); }
};

class HybridClock {
  public:
    // The version of an edit made now, `wallMs` being the machine's wall time: later than
    // every version this clock gave or observed.
    Version tick(std::int64_t wallMs, const std::string& panel);
    // Takes note of a version seen in a message, so that later edits order after it.
    void observe(const Version& seen);

  private:
    // One step on from the clock's last version.
    void advance();

    std::int64_t wallMs_ = 0;
    std::uint32_t counter_ = 0;
};

}  // namespace velkaro::runtime::fleet
