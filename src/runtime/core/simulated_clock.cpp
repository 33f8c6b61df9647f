// SPDX-License-Identifier: MIT
#include "runtime/core/simulated_clock.h"

#include <optional>
#include <sstream>

#include "base/failure.h"
#include "runtime/core/local_time.h"

namespace velkaro::runtime {

namespace {

// Floor division, so that moments before the epoch round towards the earlier second.
std::int64_t floorSeconds(std::int64_t ms) {
    // Plain division would truncate towards zero: -1 ms would give second 0. Here -1 gives -(1000
    // / 1000) = -1, and -1001 gives -(2000 / 1000) = -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// The kept offset, or 0 with a warning when the file holds none.
std::int64_t readOffset(host::FileSystem& files, const std::string& path, std::ostream& warnings) {
    try {
        const std::optional<std::string> text = files.readFile(path);
        // No file yet is the normal first start, so it brings no warning.
        if (!text) return 0;
        std::istringstream in(*text);
        std::int64_t offset = 0;
        // Reads the leading number and ignores what follows, such as the newline set() writes.
        // Empty text or a number out of range fails and is warned of.
        if (in >> offset) return offset;
        warnings << "velkaro-panel: the simulated clock's file '" << path
                 << "' holds no offset; the clock starts at the machine's time\n";
    } catch (const Failure& failure) {
        warnings << "velkaro-panel: " << failure.description
                 << "; the simulated clock starts at the machine's time\n";
    }
    return 0;
}

}  // namespace

SimulatedClock::SimulatedClock(std::function<std::int64_t()> referenceMs, host::FileSystem& files,
                               std::string offsetFile, std::ostream& warnings)
    : referenceMs_(std::move(referenceMs)), files_(files), offsetFile_(std::move(offsetFile)) {
    if (!offsetFile_.empty()) offsetMs_ = readOffset(files_, offsetFile_, warnings);
}

host::DateTime SimulatedClock::now() {
    // Added in milliseconds before rounding, as rounding each part could lose a second: 1700 + 500
    // gives second 2, not 1.
    return localMoment(floorSeconds(referenceMs_() + offsetMs_));
}

void SimulatedClock::set(const host::DateTime& moment) {
    // Setting second 10 at reference 4300 gives offset 5700.
    const std::int64_t offset = secondsSinceEpoch(moment) * 1000 - referenceMs_();
    // The file comes before the member, so that a throw leaves the running clock as it was.
    if (!offsetFile_.empty()) files_.replaceFile(offsetFile_, std::to_string(offset) + "\n");
    offsetMs_ = offset;
}

}  // namespace velkaro::runtime
