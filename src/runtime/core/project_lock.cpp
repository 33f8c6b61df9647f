// SPDX-License-Identifier: MIT
#include "runtime/core/project_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace velkaro::runtime {

namespace {

// The program name of process `pid` as the system gives it, "" when it is gone.
std::string programOf(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

ProjectLock::~ProjectLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<ProjectLock> ProjectLock::take(const std::string& projectDir, std::string& holder) {
    const std::string path = projectDir + "/" + kFileName;
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // A new file is made readable by every user whatever the umask, so that another user's
    // run, which may not write it, can still see the hold.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0644);
    if (fd >= 0)
        ::fchmod(fd, 0644);
    else
        fd = ::open(path.c_str(), O_RDWR | kFlags);
    const bool writable = fd >= 0;
    // A file another user made, or one on a read-only file system, still tells who holds it.
    if (!writable) fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return ProjectLock(-1);
    struct flock lock = wholeFile(F_WRLCK);
    if (writable && ::fcntl(fd, F_SETLK, &lock) == 0) return ProjectLock(fd);
    struct flock held = wholeFile(F_WRLCK);
    const bool known = ::fcntl(fd, F_GETLK, &held) == 0 && held.l_type != F_UNLCK;
    ::close(fd);
    if (!known && !writable) return ProjectLock(-1);
    holder = known ? programOf(held.l_pid) + " (process " + std::to_string(held.l_pid) + ")"
                   : "another process";
    return std::nullopt;
}

}  // namespace velkaro::runtime
