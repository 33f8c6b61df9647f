// SPDX-License-Identifier: MIT
#include "runtime/core/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/failure.h"

namespace velkaro::runtime {

namespace {

// The old runtime's file failure for the system error `error` on `path`.
Failure fileFailure(int error, const std::string& path) {
    int number = 75;
    const char* text = "Path/File access error";
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            number = 61, text = "Disk full";
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            number = 70, text = "Permission denied";
            break;
        case ENOENT:
        case ENOTDIR:
            number = 76, text = "Path not found";
            break;
        case EIO:
            number = 57, text = "Device I/O error";
            break;
        default:
            break;
    }
    return Failure(number, std::string(text) + ": '" + path + "' (" + std::strerror(error) + ")");
}

Failure tooLarge(const std::string& path, std::size_t maxBytes) {
    return Failure(
        7, "Out of memory: '" + path + "' is larger than " + std::to_string(maxBytes) + " bytes");
}

Failure noNormalFile(const std::string& path) {
    return Failure(75, "Path/File access error: '" + path + "' is no normal file");
}

// Only a normal file of bounded size is read: a FIFO, a device or a directory is refused.
void requireReadable(const struct stat& status, const std::string& path, std::size_t maxBytes) {
    if (!S_ISREG(status.st_mode)) throw noNormalFile(path);
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) throw tooLarge(path, maxBytes);
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now. The system's error number, or 0.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    void keep() { path_.clear(); }

  private:
    std::string path_;
};

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr std::string_view kTemporaryMark = ".tmp-";

std::string temporaryName(const std::string& path, pid_t pid, unsigned counter) {
    return path + std::string(kTemporaryMark) + std::to_string(pid) + "-" + std::to_string(counter);
}

// The writer's process id in the name of a temporary file of `base` ("<base>.tmp-<pid>-<n>"),
// or 0 when `name` is no such file.
pid_t writerOf(std::string_view name, std::string_view base) {
    if (!name.starts_with(base)) return 0;
    name.remove_prefix(base.size());
    if (!name.starts_with(kTemporaryMark)) return 0;
    name.remove_prefix(kTemporaryMark.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
    const std::string_view pid = name.substr(0, dash), counter = name.substr(dash + 1);
    const auto digits = [](std::string_view text) {
        return text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(pid) || !digits(counter)) return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// A writer killed in the middle of its write leaves its temporary file; the next write of
// the same file removes those whose writer no longer runs. A live writer's file, and any
// other file, is never touched.
void removeStaleTemporaries(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string directory = directoryOf(path);
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(directory.c_str()), ::closedir);
    if (!entries) return;  // the write itself reports what is wrong with the directory
    while (const dirent* entry = ::readdir(entries.get())) {
        const pid_t writer = writerOf(entry->d_name, base);
        if (writer <= 0 || writer == ::getpid()) continue;
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(entries.get()), entry->d_name, 0);
    }
}

// Creates a file of a new name next to `path`, with the permissions of any new file.
int createTemporary(const std::string& path, std::string& temporary) {
    static unsigned counter = 0;
    for (;;) {
        temporary = temporaryName(path, ::getpid(), ++counter);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) throw fileFailure(errno, path);
    }
}

void writeAll(int fd, const std::string& bytes, const std::string& path) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fileFailure(errno, path);
        }
        written += static_cast<std::size_t>(n);
    }
}

// Makes the rename itself durable. A file system that cannot flush a directory (EINVAL)
// has nothing to flush.
void syncDirectory(const std::string& directory, DurableCalls& calls) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) throw fileFailure(errno, directory);
    if (calls.fsync(dir.get()) != 0 && errno != EINVAL) throw fileFailure(errno, directory);
}

// The file that `path` names, the symbolic links of its last component followed (a relative
// target from the link's directory), so that a write replaces the file a link points to and
// keeps the link. A link to nothing names the file to be created.
std::string fileNamedBy(const std::string& path) {
    std::string file = path;
    for (int links = 0; links < 40; ++links) {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return file;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(file.c_str(), target, sizeof target);
        if (length < 0) throw fileFailure(errno, path);
        if (static_cast<std::size_t>(length) == sizeof target)
            throw fileFailure(ENAMETOOLONG, path);
        const std::string named(target, static_cast<std::size_t>(length));
        file = named.front() == '/' ? named : directoryOf(file).append("/").append(named);
    }
    throw fileFailure(ELOOP, path);
}

}  // namespace

int DurableCalls::fsync(int fd) {
    return ::fsync(fd);
}

int DurableCalls::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

DurableCalls& DurableCalls::system() {
    static DurableCalls calls;
    return calls;
}

void refuseNoNormalFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) throw noNormalFile(path);
}

std::string freeDamagedName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string name = path + ".damaged-" + std::to_string(n);
        struct stat status {};
        if (::lstat(name.c_str(), &status) != 0) return name;
    }
}

bool PosixFileSystem::isRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> PosixFileSystem::readFile(const std::string& path) {
    // Checked before opening, since opening a FIFO would wait for a writer; opened without
    // blocking and checked again, since the name may have changed in between.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw fileFailure(errno, path);
    }
    requireReadable(status, path, maxBytes_);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw fileFailure(errno, path);
    }
    if (::fstat(file.get(), &status) != 0) throw fileFailure(errno, path);
    requireReadable(status, path, maxBytes_);

    // Read straight into the text, asking for a byte more than the file holds: a regular
    // file's read that gives less than asked has reached the end. A file that grows while
    // it is read is read on, and bounded all the same.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        const ssize_t n = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fileFailure(errno, path);
        }
        filled += static_cast<std::size_t>(n);
        if (filled > maxBytes_) throw tooLarge(path, maxBytes_);
        if (filled < bytes.size()) {
            bytes.resize(filled);
            return bytes;
        }
        bytes.resize(2 * bytes.size());
    }
}

void PosixFileSystem::replaceFile(const std::string& path, const std::string& bytes) {
    const std::string target = fileNamedBy(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Renaming over a file needs no right to write it: a read-only file is refused here.
    if (exists && S_ISREG(old.st_mode) && (old.st_mode & 0222) == 0)
        throw Failure(70, "Permission denied: '" + path + "' is read-only");

    removeStaleTemporaries(target);
    std::string name;
    FileDescriptor file(createTemporary(target, name));
    TemporaryFile temporary(name);
    if (exists && ::fchmod(file.get(), old.st_mode & 07777) != 0) throw fileFailure(errno, path);
    writeAll(file.get(), bytes, path);
    if (calls_.fsync(file.get()) != 0) throw fileFailure(errno, path);
    if (const int error = file.close()) throw fileFailure(error, path);
    if (calls_.rename(temporary.path().c_str(), target.c_str()) != 0)
        throw fileFailure(errno, path);
    temporary.keep();
    syncDirectory(directoryOf(target), calls_);
}

AppendingFile::AppendingFile(const std::string& path)
    : path_(path),
      fd_(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                 0666)) {
    // A FIFO without a reader refuses a non-blocking open (ENXIO); one with a reader opens.
    if (fd_ < 0) throw errno == ENXIO ? noNormalFile(path) : fileFailure(errno, path);
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw noNormalFile(path);
    }
    size_ = static_cast<std::uintmax_t>(status.st_size);
}

AppendingFile::~AppendingFile() {
    ::close(fd_);
}

void AppendingFile::append(const std::string& bytes) {
    writeAll(fd_, bytes, path_);
    size_ += bytes.size();
}

}  // namespace velkaro::runtime
