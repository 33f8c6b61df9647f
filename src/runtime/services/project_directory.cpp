/*
 * Turns Windows names into paths below the project root or the directory standing for drive C, and
 * back into project-relative names. Both directions split the name into components and look each
 * up on disk, one directory at a time, since letter case matters here but not in the names. The
 * disk is searched at every call, so files that appear later are found.
 */
#include "runtime/services/project_directory.h"

#include <QString>
#include <filesystem>
#include <set>
#include <vector>

namespace velkaro::runtime {

namespace fs = std::filesystem;

namespace {

// The path without a trailing separator, as the project service gives directories.
std::string normalized(const std::string& directory) {
    // A relative directory is fixed against the current directory here, once; "." and ".." are
    // removed by text alone, without following links.
    std::string path = fs::absolute(fs::path(directory)).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::vector<std::string> components(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            // Empty components are dropped: "\Standard\\OK.wmf" gives "Standard" and "OK.wmf".
            if (!part.empty()) parts.push_back(std::move(part));
            // A moved-from string has no specified content, so it is cleared before reuse.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    // Compared as Unicode, so that letters beyond ASCII also match in either case.
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The entry of `directory` spelled as `component` on disk: the exact name if it exists,
// else the first entry in sorted order that matches ignoring case, else "".
std::string entrySpelling(const fs::path& directory, const std::string& component) {
    // The error code keeps a missing or unreadable directory from throwing; it simply yields no
    // match.
    std::error_code error;
    if (fs::exists(directory / component, error)) return component;
    // Sorted, so the choice does not depend on the order the file system lists: of "Ok.wmf" and
    // "OK.WMF", "ok.wmf" takes "OK.WMF".
    std::set<std::string> matches;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, component)) matches.insert(entry);
    }
    return matches.empty() ? std::string() : *matches.begin();
}

// `base` joined with the components of `name`, each spelled as on disk while found.
std::string resolveBelow(const std::string& base, const std::string& name) {
    fs::path path(base);
    bool found = true;
    for (const std::string& component : components(name)) {
        std::string spelling = found ? entrySpelling(path, component) : std::string();
        // Once a component is missing, nothing below it can exist, so the rest is joined without a
        // search.
        found = !spelling.empty();
        path /= found ? spelling : component;
    }
    return path.string();
}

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
    // Only "C:" is cut off; the separator after it falls away when the name is split.
    if (isDriveC(relativeName)) return resolveBelow(driveC_, relativeName.substr(2));
    return resolveBelow(root_, relativeName);
}

std::string ProjectDirectory::projectRelative(const std::string& fullPath) const {
    // The closing "/" keeps "/proj2/a" from counting as inside "/proj".
    const std::string prefix = root_ == "/" ? root_ : root_ + "/";
    if (fullPath.compare(0, prefix.size(), prefix) != 0) return fullPath;
    const std::string onDisk = resolveBelow(root_, fullPath.substr(prefix.size()));
    // resolveBelow() leaves the base as given, so the same prefix length fits the result.
    return onDisk.substr(prefix.size());
}

}  // namespace velkaro::runtime
