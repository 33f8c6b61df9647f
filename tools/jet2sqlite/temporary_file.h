// SPDX-License-Identifier: MIT
#pragma once
// A file that becomes visible under its final name only when it is complete: written under
// a temporary name beside its target, then renamed into place in one step.

#include <filesystem>

namespace velkaro::jet2sqlite {

// Whether an existing target file may be replaced.
enum class Overwrite { Refuse, Allow };

class TemporaryFile {
  public:
    // Creates an empty file with a unique hidden name in the directory of `target`, with the
    // permissions of any new file (0666 less the umask). Throws ConversionError.
    explicit TemporaryFile(const std::filesystem::path& target);
    // Removes the file unless it was moved into place.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Renames the file to the target and makes the rename durable. With Overwrite::Refuse an
    // existing target is kept and ConversionError thrown; the temporary file then stays
    // until destruction.
    void moveIntoPlace(Overwrite overwrite);

  private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    bool moved_ = false;
};

}  // namespace velkaro::jet2sqlite
