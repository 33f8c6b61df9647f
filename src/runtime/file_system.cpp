/*
 * Reads and replaces whole files through POSIX calls and turns system errors into the numbered
 * failures of the old runtime. A replacement goes to a new file beside the old one, is flushed,
 * and takes over the name by a rename, so the old bytes are not overwritten in place. Two guard
 * classes close the descriptor and remove the temporary file on an early exit, which lets the
 * steps of replaceFile simply throw.
 */
#include "runtime/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/failure.h"

namespace velkaro::runtime {

namespace {

// The old runtime's file failure for the system error `error` on `path`.
Failure fileFailure(int error, const std::string& path) {
    // Stays in force for errors without a case below, such as EISDIR when a rename meets a
    // directory.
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
        // The descriptor is forgotten even when closing fails, so the destructor does not close a
        // number that may by then belong to another file.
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
    // An empty path tells the destructor that there is nothing to remove.
    void keep() { path_.clear(); }

  private:
    std::string path_;
};

// "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".".
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a file of a new name next to `path`, with the permissions of any new file.
int createTemporary(const std::string& path, std::string& temporary) {
    static unsigned counter = 0;
    for (;;) {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        // O_EXCL refuses a name already taken, even by a leftover of an earlier run, and the loop
        // then tries the next counter.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) throw fileFailure(errno, path);
    }
}

void writeAll(int fd, const std::string& bytes, const std::string& path) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than offered, so each round continues after those already
        // written.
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
void syncDirectory(const std::string& directory) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) throw fileFailure(errno, directory);
    if (::fsync(dir.get()) != 0 && errno != EINVAL) throw fileFailure(errno, directory);
}

}  // namespace

bool PosixFileSystem::isRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> PosixFileSystem::readFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // The opened descriptor is examined, not the path, so the check and the reading concern the
    // same file.
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string bytes;
    // The size only reserves memory; reading goes on until read returns 0, so a file that has
    // grown meanwhile still fits.
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n == 0) return bytes;
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            throw fileFailure(errno, path);
        }
    }
}

void PosixFileSystem::replaceFile(const std::string& path, const std::string& bytes) {
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;

    std::string name;
    FileDescriptor file(createTemporary(path, name));
    TemporaryFile temporary(name);
    // The mode given to open is cut by the umask, so the old file's permission bits are set
    // explicitly.
    if (exists && ::fchmod(file.get(), old.st_mode & 07777) != 0) throw fileFailure(errno, path);
    writeAll(file.get(), bytes, path);
    // Must come before the rename; otherwise a crash could leave the name pointing at bytes not
    // yet on the disk.
    if (::fsync(file.get()) != 0) throw fileFailure(errno, path);
    if (const int error = file.close()) throw fileFailure(error, path);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) throw fileFailure(errno, path);
    // The temporary name is gone once renamed. If syncDirectory then throws, `path` already holds
    // the new bytes.
    temporary.keep();
    syncDirectory(directoryOf(path));
}

}  // namespace velkaro::runtime
