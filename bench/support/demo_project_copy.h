// SPDX-License-Identifier: MIT
#pragma once
// A copy of the demo project in a temporary directory of its own, so that what a
// benchmark's page writes (the ini files of OK, the definitions) never reaches the source
// tree.

#include <filesystem>

namespace velkaro::bench {

class DemoProjectCopy {
  public:
    // Copies examples/demo-project to ROOT/project and makes ROOT/drive-c. Throws
    // std::runtime_error or std::filesystem::filesystem_error when it cannot.
    DemoProjectCopy();
    ~DemoProjectCopy();  // removes ROOT
    DemoProjectCopy(const DemoProjectCopy&) = delete;
    DemoProjectCopy& operator=(const DemoProjectCopy&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path project() const { return root_ / "project"; }
    std::filesystem::path driveC() const { return root_ / "drive-c"; }

  private:
    std::filesystem::path root_;
};

}  // namespace velkaro::bench
