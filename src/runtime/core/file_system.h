// SPDX-License-Identifier: MIT
#pragma once
// Whole-file access on the machine's own file system (POSIX).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "host/services.h"

namespace velkaro::runtime {

// The calls by which a replacement becomes durable, made in this order: the temporary
// file's fsync, its rename over the file, the directory's fsync. A test records them, since
// a killed run cannot show a sync that was left out.
class DurableCalls {
  public:
    virtual ~DurableCalls() = default;
    virtual int fsync(int fd);
    virtual int rename(const char* from, const char* to);

    // The system's own calls.
    static DurableCalls& system();
};

class PosixFileSystem : public host::FileSystem {
  public:
    // The largest file that readFile reads: far more than any ini file of 10000 entries.
    static constexpr std::size_t kMaxReadBytes = std::size_t{4} << 20;

    explicit PosixFileSystem(std::size_t maxReadBytes = kMaxReadBytes,
                             DurableCalls& calls = DurableCalls::system())
        : maxBytes_(maxReadBytes), calls_(calls) {}

    // True when `path` names a normal file (symbolic links followed), not a directory.
    bool isRegularFile(const std::string& path) override;
    // The file's bytes, or nothing when it does not exist. Every other failure throws, its
    // description naming the file: 70 "Permission denied" for a file that may not be read,
    // 75 "Path/File access error" for something that is no normal file (a FIFO, a device,
    // a directory; never waited on), 7 "Out of memory" for a file larger than
    // `maxReadBytes`, and the numbers of replaceFile for a failing read.
    std::optional<std::string> readFile(const std::string& path) override;
    // Writes `bytes` to a new temporary file in the same directory, flushes it to the disk,
    // renames it over `path` and flushes the directory, so that a crash at any moment leaves
    // either the old file whole or the new one. An existing file keeps its permissions; a new
    // one gets those of any new file (0666 less the umask). A file that nobody may write (no
    // write permission bit, the panel's read-only files) is refused with 70 "Permission
    // denied" and left as it is, whoever runs the program. On failure the temporary file is
    // removed and Failure is thrown: 61 "Disk full", 70 "Permission denied", 76 "Path not
    // found", 57 "Device I/O error", otherwise 75 "Path/File access error"; the description
    // names the file and the system's reason.
    //
    // A symbolic link at `path` is kept: the file it names (through every link) is the one
    // replaced, in its own directory.
    //
    // Before it writes, removes the temporary files of `path` that writers left when they
    // died ("<name>.tmp-<pid>-<n>" of a process that no longer runs).
    void replaceFile(const std::string& path, const std::string& bytes) override;

  private:
    std::size_t maxBytes_;
    DurableCalls& calls_;
};

// Throws Failure 75 naming `path` when something exists there that is no normal file (a
// FIFO, a device, a directory): a reader that opened it could wait for ever or read without
// end. A missing name passes, for the opener to report.
void refuseNoNormalFile(const std::string& path);

// The first "<path>.damaged-<n>" (n from 1) that names nothing: where a damaged file is set
// aside without overwriting one set aside before.
std::string freeDamagedName(const std::string& path);

// A normal file opened for appending, created (0666 less the umask) when missing. Something
// at `path` that is no normal file (a FIFO, a device, a directory) is refused with Failure
// 75 naming it and never waited on; other failures throw as replaceFile's do.
class AppendingFile {
  public:
    explicit AppendingFile(const std::string& path);
    ~AppendingFile();
    AppendingFile(const AppendingFile&) = delete;
    AppendingFile& operator=(const AppendingFile&) = delete;

    // The file's size in bytes, its own appends included.
    std::uintmax_t size() const { return size_; }
    // Writes all of `bytes` at the end of the file, without waiting for the disk.
    void append(const std::string& bytes);

  private:
    std::string path_;
    int fd_;
    std::uintmax_t size_ = 0;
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
