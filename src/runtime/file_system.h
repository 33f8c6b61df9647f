#pragma once
// Whole-file access on the machine's own file system (POSIX).

#include <optional>
#include <string>

#include "host/services.h"

namespace velkaro::runtime {

class PosixFileSystem : public host::FileSystem {
  public:
    PosixFileSystem() = default;

    // True when `path` names a normal file (symbolic links followed), not a directory.
    bool isRegularFile(const std::string& path) override;
    // The file's bytes, or nothing when it does not exist, cannot be opened or is no normal
    // file. Throws Failure when it was opened but reading failed.
    std::optional<std::string> readFile(const std::string& path) override;
    // Writes `bytes` to a new temporary file in the same directory, flushes it to the disk,
    // renames it over `path` and flushes the directory, so that a crash at any moment leaves
    // either the old file whole or the new one. An existing file keeps its permissions; a new
    // one gets those of any new file (0666 less the umask). On failure the temporary file is
    // removed and Failure is thrown: 61 "Disk full", 70 "Permission denied", 76 "Path not
    // found", 57 "Device I/O error", otherwise 75 "Path/File access error"; the description
    // names the file and the system's reason.
    void replaceFile(const std::string& path, const std::string& bytes) override;
};

// Forwards every call to `target`, so that a test or a fault injector can override one of
// them. Does not own `target`.
class FileSystemWrapper : public host::FileSystem {
  public:
    explicit FileSystemWrapper(host::FileSystem& target) : target_(target) {}

    bool isRegularFile(const std::string& path) override { return target_.isRegularFile(path); }
    std::optional<std::string> readFile(const std::string& path) override {
        return target_.readFile(path);
    }
    void replaceFile(const std::string& path, const std::string& bytes) override {
        target_.replaceFile(path, bytes);
    }

  private:
    host::FileSystem& target_;
};

}  // namespace velkaro::runtime
