// SPDX-License-Identifier: MIT
#include "runtime/widgets/pictures/picture_cache.h"

#include <sys/stat.h>

namespace velkaro::runtime {

namespace {

bool same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

// The change time of the inode is compared too, so a rewrite that keeps the size and puts the old
// modification time back still counts as a different file.
bool PictureCache::FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           same(modified, other.modified) && same(statusChanged, other.statusChanged);
}

PictureCache::PictureCache(host::PictureLoader& decoder, std::size_t capacity)
    : decoder_(decoder), capacity_(capacity) {}

host::PicturePtr PictureCache::load(const std::string& fullPath) {
    struct stat status {};
    // The identity is taken before the decoder reads the file. If the file changes in between, the
    // kept identity is the older one, and the next load decodes again.
    const bool isFile = ::stat(fullPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    const FileIdentity file{status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                            status.st_ctim};
    if (auto it = entries_.find(fullPath); it != entries_.end()) {
        if (isFile && it->second.file == file) return it->second.picture;
        // Dropped before decoding, so that a decoder that throws leaves no outdated picture
        // behind.
        entries_.erase(it);
    }
    ++decodes_;
    // A missing or damaged file fails here as it fails without the cache.
    host::PicturePtr picture = decoder_.load(fullPath);
    if (!isFile) return picture;
    // With room for 512, the 513th path empties the map and is then its only entry.
    if (entries_.size() >= capacity_) entries_.clear();
    entries_[fullPath] = Entry{file, picture};
    return picture;
}

}  // namespace velkaro::runtime
