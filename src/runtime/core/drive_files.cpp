// SPDX-License-Identifier: MIT
#include "runtime/core/drive_files.h"

#include <cctype>

namespace velkaro::runtime {

// Only a letter followed by a colon counts as a drive, so "C:\a.txt" goes through the project's
// fullPath and "a.txt" passes unchanged. The cast is needed because isalpha is undefined for
// negative char values.
std::string DriveFileSystem::mapped(const std::string& path) {
    const bool hasDrive =
        path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    return hasDrive ? project_.fullPath(path) : path;
}

bool DriveFileSystem::isRegularFile(const std::string& path) {
    return files_.isRegularFile(mapped(path));
}

std::optional<std::string> DriveFileSystem::readFile(const std::string& path) {
    return files_.readFile(mapped(path));
}

void DriveFileSystem::replaceFile(const std::string& path, const std::string& bytes) {
    files_.replaceFile(mapped(path), bytes);
}

}  // namespace velkaro::runtime
