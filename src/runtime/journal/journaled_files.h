// SPDX-License-Identifier: MIT
#pragma once
// The page's writes of ini files, journaled: each entry that a replacement of a file adds,
// changes or removes is recorded as "FILE [Section] Key" with its value before and after
// ("" for an entry that did not exist or is gone). A replacement that fails records nothing.

#include <functional>
#include <string>

#include "host/services.h"
#include "runtime/journal/journal.h"

namespace velkaro::runtime {

class JournaledFiles : public host::FileSystem {
  public:
    // `shownName` gives the name a file is journaled under (a path inside the project
    // relative to it). Neither `files` nor `journal` is owned; both must outlive this.
    JournaledFiles(host::FileSystem& files, Journal& journal,
                   std::function<std::string(const std::string&)> shownName)
        : files_(files), journal_(journal), shownName_(std::move(shownName)) {}

    bool isRegularFile(const std::string& path) override { return files_.isRegularFile(path); }
    std::optional<std::string> readFile(const std::string& path) override {
        return files_.readFile(path);
    }
    void replaceFile(const std::string& path, const std::string& bytes) override;

  private:
    host::FileSystem& files_;
    Journal& journal_;
    std::function<std::string(const std::string&)> shownName_;
};

// The entries that differ between two ini texts, as changes of kind "ini" whose targets
// begin with `file`: first those of `after` in its order, then those only `before` had.
// Section and key names compare without regard to letter case; a repeated key counts
// with its first value, as lookups find it.
std::vector<Change> iniChanges(const std::string& file, const std::string& before,
                               const std::string& after);

}  // namespace velkaro::runtime
