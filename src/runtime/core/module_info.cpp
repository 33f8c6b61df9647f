// SPDX-License-Identifier: MIT
#include "runtime/core/module_info.h"

#include <dlfcn.h>

#include <filesystem>

#include "base/failure.h"

namespace velkaro::runtime {

std::string LoadedModules::moduleFileName(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == 0) {
        throw Failure(48, "Error in loading DLL");
    }
    // The loader keeps the name it was given, which may be relative to the start directory.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::absolute(info.dli_fname).string() : full.string();
}

}  // namespace velkaro::runtime
