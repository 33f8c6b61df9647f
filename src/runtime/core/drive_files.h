// SPDX-License-Identifier: MIT
#pragma once
// The file system as the component names its files: an absolute Windows name with a drive
// letter ("C:\MorvekPresets.ini") is a file below the directory that stands for that drive,
// resolved by the project service; every other name is a path of this machine.

#include "host/services.h"

namespace velkaro::runtime {

class DriveFileSystem : public host::FileSystem {
  public:
    // Neither is owned; both must outlive this.
    DriveFileSystem(host::FileSystem& files, host::ProjectService& project)
        : files_(files), project_(project) {}

    bool isRegularFile(const std::string& path) override;
    std::optional<std::string> readFile(const std::string& path) override;
    void replaceFile(const std::string& path, const std::string& bytes) override;

  private:
    std::string mapped(const std::string& path);
    host::FileSystem& files_;
    host::ProjectService& project_;
};

}  // namespace velkaro::runtime
