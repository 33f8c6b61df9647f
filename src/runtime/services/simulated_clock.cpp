#include "runtime/services/simulated_clock.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/failure.h"
#include "runtime/services/local_time.h"

namespace velkaro::runtime {

namespace {

// Floor division, so that moments before the epoch round towards the earlier second.
std::int64_t floorSeconds(std::int64_t ms) {
    // For -1 this gives -(1000 / 1000) = -1, where plain division would give 0; -1000 gives -(1999
    // / 1000) = -1 as well.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::int64_t readOffset(const std::string& path) {
    std::ifstream in(path);
    std::int64_t offset = 0;
    if (in >> offset) return offset;
    return 0;
}

// Replaces the file whole, so that a crash leaves the old offset or the new one.
void writeOffset(const std::string& path, std::int64_t offset) {
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << offset << '\n';
        out.flush();
        if (!out) throw Failure(75, "Path/File access error: '" + temporary + "'");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw Failure(75, "Path/File access error: '" + path + "'");
    }
}

}  // namespace

SimulatedClock::SimulatedClock(std::function<std::int64_t()> referenceMs, std::string offsetFile)
    : referenceMs_(std::move(referenceMs)), offsetFile_(std::move(offsetFile)) {
    if (!offsetFile_.empty()) offsetMs_ = readOffset(offsetFile_);
}

host::DateTime SimulatedClock::now() {
    return localMoment(floorSeconds(referenceMs_() + offsetMs_));
}

void SimulatedClock::set(const host::DateTime& moment) {
    const std::int64_t offset = secondsSinceEpoch(moment) * 1000 - referenceMs_();
    if (!offsetFile_.empty()) writeOffset(offsetFile_, offset);
    offsetMs_ = offset;
}

}  // namespace velkaro::runtime
