// SPDX-License-Identifier: MIT
#pragma once
// A window run's hold on its project directory, so that a second window run does not open a
// project another one is writing (the two would lose each other's edits). The hold is a
// record lock on the file ".velkaro-panel.lock" in the project directory, which the system
// releases when the process ends, however it ends. The file is readable by every user, so
// that a run of another user, who may not write it, still sees the hold.

#include <optional>
#include <string>

namespace velkaro::runtime {

class ProjectLock {
  public:
    ProjectLock(ProjectLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ProjectLock& operator=(ProjectLock&&) = delete;
    ~ProjectLock();

    // Takes the hold on `projectDir`. When another process holds it: nothing, and `holder`
    // names that process ("velkaro-panel (process 4242)"). Where the directory cannot be
    // written (a read-only file system) no run can write the project, and the hold is taken
    // without a file.
    static std::optional<ProjectLock> take(const std::string& projectDir, std::string& holder);

    static constexpr const char* kFileName = ".velkaro-panel.lock";

  private:
    explicit ProjectLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace velkaro::runtime
