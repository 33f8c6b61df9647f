// SPDX-License-Identifier: MIT
#pragma once
// The HMI project service: project-relative Windows names as paths of this machine, and the
// project's access protection.

#include <filesystem>
#include <map>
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
    // A directory's entries (spelling -> folded for case-insensitive comparison, in sorted
    // order), read again whenever the directory's modification time changed.
    struct Listing {
        long long modified = -1;  // -1: not to be kept
        std::map<std::string, std::string> entries;
    };
    const Listing& listing(const std::filesystem::path& directory) const;
    // The entry of `directory` spelled as `component` on disk: the exact name if it
    // exists, else the first entry in sorted order that matches it ignoring case, else "".
    std::string entrySpelling(const std::filesystem::path& directory,
                              const std::string& component) const;
    // `base` joined with the components of `name`, each spelled as on disk while found.
    std::string resolveBelow(const std::string& base, const std::string& name) const;

    mutable std::map<std::string, Listing> listings_;
    std::string root_;
    std::string driveC_;
    bool accessProtection_;
};

}  // namespace velkaro::runtime
