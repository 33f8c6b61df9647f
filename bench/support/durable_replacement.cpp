// SPDX-License-Identifier: MIT
#include "support/durable_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace velkaro::bench {

// Exchanges a file's contents in one step, so that a reader finds either the old bytes or the new
// ones, and both flushes are paid for.
void replaceDurably(const std::filesystem::path& file, const std::string& bytes) {
    const std::string temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // The chain stops at the first failure, so the rename is reached only with all bytes written
    // and flushed.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0)
        throw std::runtime_error("cannot replace " + file.string());
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0)
        throw std::runtime_error("cannot flush " + file.parent_path().string());
}

}  // namespace velkaro::bench
