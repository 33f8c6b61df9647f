// SPDX-License-Identifier: MIT
#pragma once
// Pictures once decoded are not decoded again: a loader in front of another that keeps
// each picture with the identity of the file it came from (device, inode, size and time of
// last change) and hands the same picture out while that file stays as it was. Every load
// still looks at the file, so a file that went missing or was replaced fails or is decoded
// anew exactly as without the cache; a failure is never kept.

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <unordered_map>

#include "host/picture.h"

namespace velkaro::runtime {

class PictureCache : public host::PictureLoader {
  public:
    // At most `capacity` pictures are kept; when a further one comes, all are let go.
    // `decoder` is not owned.
    explicit PictureCache(host::PictureLoader& decoder, std::size_t capacity = 512);

    host::PicturePtr load(const std::string& fullPath) override;

    // How many loads were decoded by `decoder` (for tests and benchmarks).
    std::size_t decodes() const { return decodes_; }

  private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec statusChanged{};
        bool operator==(const FileIdentity& other) const;
    };
    struct Entry {
        FileIdentity file;
        host::PicturePtr picture;
    };

    host::PictureLoader& decoder_;
    std::size_t capacity_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t decodes_ = 0;
};

}  // namespace velkaro::runtime
