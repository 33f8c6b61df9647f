// SPDX-License-Identifier: MIT
#include "jet2sqlite/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "jet2sqlite/conversion_error.h"

namespace velkaro::jet2sqlite {

namespace {

// Creates a file beside its target, lets the caller fill it through its path, and renames it to
// the target's name. Sharing the target's directory keeps both names on one file system, which a
// rename needs. The moved_ flag decides whether the destructor still has a file to remove.
std::filesystem::path directoryOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

[[noreturn]] void failWithErrno(const std::filesystem::path& file, const std::string& what) {
    throw ConversionError(file.string() + ": " + what + ": " + std::strerror(errno));
}

mode_t newFileMode() {
    // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Renames without replacing an existing `to`. File systems that cannot rename so fall back to
// a check and a plain rename.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int renamed = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // Only the two errors that mean the flag or the call is unsupported lead to the fallback;
    // others, such as EEXIST, go back to the caller in errno.
    if (renamed == 0 || (errno != EINVAL && errno != ENOSYS)) return renamed;
    struct stat existing;
    // lstat does not follow links, so a dangling symbolic link also counts as existing.
    if (lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

}  // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& target) : target_(target) {
    std::string pattern =
        (directoryOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the X's in place, so pattern then holds the real name. It creates the file
    // with mode 0600, hence the fchmod.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) failWithErrno(target, "cannot create a temporary file beside it");
    const bool modeSet = fchmod(fd, newFileMode()) == 0;
    close(fd);
    if (!modeSet) {
        // unlink may change errno, which the message still needs.
        const int error = errno;
        unlink(pattern.c_str());
        errno = error;
        failWithErrno(pattern, "cannot set the permissions");
    }
    path_ = pattern;
}

TemporaryFile::~TemporaryFile() {
    if (!moved_ && !path_.empty()) unlink(path_.c_str());
}

void TemporaryFile::moveIntoPlace(Overwrite overwrite) {
    const int renamed = overwrite == Overwrite::Allow ? std::rename(path_.c_str(), target_.c_str())
                                                      : renameNoReplace(path_, target_);
    if (renamed != 0) {
        if (errno == EEXIST) throw ConversionError(target_.string() + ": exists already");
        failWithErrno(target_, "cannot move the converted file into place");
    }
    // Set right after the rename, since path_ no longer names a file of this object.
    moved_ = true;
    const int directory = open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
}

}  // namespace velkaro::jet2sqlite
