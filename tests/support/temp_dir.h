// SPDX-License-Identifier: MIT
#pragma once
// A fresh directory below the system's temporary directory (or another), removed with
// everything in it.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "files.h"

namespace velkaro::testing {

class TempDir {
  public:
    explicit TempDir(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / "velkaro-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to the file `relative` below the directory; returns its path.
    std::string write(const std::string& relative, const std::string& bytes) const {
        return writeFile(path_ / relative, bytes);
    }

  private:
    std::filesystem::path path_;
};

}  // namespace velkaro::testing
