#pragma once
// The HMI project service: project-relative Windows names as paths of this machine, and the
// project's access protection.

#include <string>

#include "host/services.h"

namespace velkaro::runtime {

class ProjectDirectory : public host::ProjectService {
  public:
    // `projectDir` is the project's root, `driveC` the directory that stands for "C:\".
    ProjectDirectory(const std::string& projectDir, const std::string& driveC,
                     bool accessProtection);

    // The project directory joined with a project-relative name ("Standard\OK.wmf", "\" or
    // "/" separators). Each component is taken with its exact spelling when it exists, else
    // as the first entry of its directory (in sorted order) that matches it ignoring letter
    // case; from the first component found neither way on, the rest keeps the given
    // spelling. "" gives the project directory without a trailing separator. A name that
    // begins with "C:\" (drive letter in any case) is resolved the same way below driveC.
    std::string fullPath(const std::string& relativeName) override;
    bool accessProtection() override { return accessProtection_; }
    void setAccessProtection(bool on) { accessProtection_ = on; }

    // A full path inside the project directory as the project-relative name with "/"
    // separators, spelled as on disk; any other path unchanged.
    std::string projectRelative(const std::string& fullPath) const;

    const std::string& root() const { return root_; }

  private:
    std::string root_;
    std::string driveC_;
    bool accessProtection_;
};

}  // namespace velkaro::runtime
