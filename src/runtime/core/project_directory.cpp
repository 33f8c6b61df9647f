// SPDX-License-Identifier: MIT
#include "runtime/core/project_directory.h"

#include <sys/stat.h>
#include <time.h>

#include <QString>
#include <filesystem>
#include <vector>

namespace velkaro::runtime {

namespace fs = std::filesystem;

namespace {

// The path without a trailing separator, as the project service gives directories.
std::string normalized(const std::string& directory) {
    // A relative directory is taken from the current one, and "." and ".." are resolved in the
    // text alone, without following links. The loop below stops at one character so that "/" stays
    // whole.
    std::string path = fs::absolute(fs::path(directory)).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Empty pieces are dropped, so "\Standard\\OK.wmf" gives "Standard" and "OK.wmf". A leading
// separator thus cannot make the joined path absolute.
std::vector<std::string> components(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(std::move(part));
            // A moved-from string has no specified content, so it is cleared before the next
            // component is collected.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// A name folded for comparisons that ignore letter case.
std::string folded(const std::string& name) {
    // Unicode case folding also matches letters outside ASCII, such as "Ä" and "ä".
    return QString::fromStdString(name).toCaseFolded().toStdString();
}

long long nanoseconds(const timespec& t) {
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The modification time of a directory in nanoseconds, or -1 when it cannot be read.
long long modified(const fs::path& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) return -1;
    return nanoseconds(info.st_mtim);
}

// File times advance in coarse steps: a directory changed within this margin before it was
// read may change again without a new modification time, so its listing is not kept.
constexpr long long kTimestampMargin = 100'000'000;  // 0.1 s

// The real-time clock counts from the epoch as file times do; a monotonic clock could not be
// compared with them.
long long wallClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

}  // namespace

// The reference points into listings_, whose map nodes do not move, but a later call for the same
// directory may replace the contents.
const ProjectDirectory::Listing& ProjectDirectory::listing(const fs::path& directory) const {
    // The time is read before the entries, so a change during the reading leaves an older time
    // stored and the next call can notice it.
    const long long now = modified(directory);
    Listing& listing = listings_[directory.string()];
    // Without the test for -1, a directory whose time cannot be read would match a listing marked
    // as not to be kept.
    if (now != -1 && listing.modified == now) return listing;
    // A directory changed 40 ms ago is stored with -1 and read again at the next call; one changed
    // 5 s ago is kept.
    const bool settled = now != -1 && now + kTimestampMargin < wallClockNow();
    listing = Listing{settled ? now : -1, {}};
    std::error_code error;
    // The error-code forms do not throw for a missing or unreadable directory; the listing then
    // holds what was read so far, possibly nothing.
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        listing.entries.emplace(entry, folded(entry));
    }
    return listing;
}

std::string ProjectDirectory::entrySpelling(const fs::path& directory,
                                            const std::string& component) const {
    std::error_code error;
    if (fs::exists(directory / component, error)) return component;
    const std::string wanted = folded(component);
    // The map is sorted by bytes, so "OK.wmf" wins over "ok.wmf" whatever order the file system
    // lists them in.
    for (const auto& [entry, entryFolded] : listing(directory).entries)
        if (entryFolded == wanted) return entry;
    return std::string();
}

std::string ProjectDirectory::resolveBelow(const std::string& base, const std::string& name) const {
    fs::path path(base);
    bool found = true;
    for (const std::string& component : components(name)) {
        // After the first miss nothing more is looked up: with only "Standard" on disk,
        // "standard\New\a.bmp" gives "Standard/New/a.bmp" below the base.
        std::string spelling = found ? entrySpelling(path, component) : std::string();
        found = !spelling.empty();
        path /= found ? spelling : component;
    }
    return path.string();
}

namespace {

bool isDriveC(const std::string& name) {
    return name.size() >= 2 && (name[0] == 'C' || name[0] == 'c') && name[1] == ':';
}

}  // namespace

ProjectDirectory::ProjectDirectory(const std::string& projectDir, const std::string& driveC,
                                   bool accessProtection)
    : root_(normalized(projectDir)),
      driveC_(normalized(driveC)),
      accessProtection_(accessProtection) {}

std::string ProjectDirectory::fullPath(const std::string& relativeName) {
    // Only "C:" is cut off; the separator after it disappears in components, so "C:Temp" and
    // "C:\Temp" give the same path.
    if (isDriveC(relativeName)) return resolveBelow(driveC_, relativeName.substr(2));
    return resolveBelow(root_, relativeName);
}

std::string ProjectDirectory::projectRelative(const std::string& fullPath) const {
    // The closing "/" keeps "/work/panel2/a" from counting as inside "/work/panel"; the root "/"
    // already ends in one.
    const std::string prefix = root_ == "/" ? root_ : root_ + "/";
    if (fullPath.compare(0, prefix.size(), prefix) != 0) return fullPath;
    const std::string onDisk = resolveBelow(root_, fullPath.substr(prefix.size()));
    return onDisk.substr(prefix.size());
}

}  // namespace velkaro::runtime
