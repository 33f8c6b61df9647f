// SPDX-License-Identifier: MIT
#include "runtime/core/journal_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace velkaro::runtime {

bool standardErrorIsJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    struct stat status {};
    // Without the variable, or when the stream cannot be examined, the answer is no.
    if (!stream || ::fstat(STDERR_FILENO, &status) != 0) return false;
    unsigned long long device = 0, inode = 0;
    // Child processes inherit the variable, so both numbers must match: standard error redirected
    // to a file differs.
    return std::sscanf(stream, "%llu:%llu", &device, &inode) == 2 &&
           device == static_cast<unsigned long long>(status.st_dev) &&
           inode == static_cast<unsigned long long>(status.st_ino);
}

}  // namespace velkaro::runtime
