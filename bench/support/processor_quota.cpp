// SPDX-License-Identifier: MIT
#include "support/processor_quota.h"

#include <fstream>
#include <sstream>
#include <string>

namespace velkaro::bench {
namespace {

// The mount point of the cgroup hierarchy that holds the cpu controller: the v1 one with
// "cpu" among its options, else the v2 one.
std::string cpuHierarchy(bool& unified) {
    // In a mountinfo line the fifth field is the mount point. A varying number of optional fields
    // follows, ended by "-", and then come the type, source and options.
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line, v2;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string field, mountPoint;
        for (int i = 0; i < 5 && fields >> field; ++i)
            if (i == 4) mountPoint = field;
        while (fields >> field && field != "-") {
        }
        std::string type, source, options;
        fields >> type >> source >> options;
        // Only remembered, because a v1 mount with the cpu controller further down still takes
        // precedence.
        if (type == "cgroup2") v2 = mountPoint;
        // The added commas make "cpu" match as a whole option: "rw,cpu,cpuacct" matches,
        // "rw,cpuset" does not.
        if (type == "cgroup" && ("," + options + ",").find(",cpu,") != std::string::npos) {
            unified = false;
            return mountPoint;
        }
    }
    unified = true;
    return v2;
}

// The process's group in that hierarchy, from /proc/self/cgroup.
std::string ownGroup(bool unified) {
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        const auto first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        // For "4:cpu,cpuacct:/a" the colons are at 1 and 13, so this takes the 11 characters
        // "cpu,cpuacct". The v2 line "0::/a" has an empty list, which becomes ",,".
        const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
        if (unified ? controllers == ",," : controllers.find(",cpu,") != std::string::npos)
            return line.substr(second + 1);
    }
    return "/";
}

}  // namespace

double processorQuota() {
    bool unified = false;
    const std::string hierarchy = cpuHierarchy(unified);
    if (hierarchy.empty()) return 1;
    const std::string group = hierarchy + ownGroup(unified);
    // These starting values stand when a file cannot be opened, and lead to the result 1.
    double quota = -1, period = 0;
    if (unified) {
        std::ifstream max(group + "/cpu.max");
        std::string text;
        // "50000 100000" gives 0.5 in the end; "max 100000" leaves the quota at -1, which counts
        // as no limit.
        if (max >> text >> period && text != "max") quota = std::stod(text);
    } else {
        std::ifstream(group + "/cpu.cfs_quota_us") >> quota;
        std::ifstream(group + "/cpu.cfs_period_us") >> period;
    }
    return quota > 0 && period > 0 ? quota / period : 1;
}

}  // namespace velkaro::bench
