// SPDX-License-Identifier: MIT
#pragma once
// The loaded modules of the process.

#include "host/services.h"

namespace velkaro::runtime {

class LoadedModules : public host::ModuleInfo {
  public:
    // The full path of the shared library or executable that contains `address`. Throws
    // Failure 48 when no loaded module contains it.
    std::string moduleFileName(const void* address) override;
};

}  // namespace velkaro::runtime
