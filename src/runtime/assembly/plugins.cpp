// SPDX-License-Identifier: MIT
#include "runtime/assembly/plugins.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "runtime/core/installation.h"

namespace velkaro::runtime {

namespace {

// The libraries loaded so far, by plug-in name; never unloaded, since what they made (a
// machine, a transport) runs their code until the process ends.
void* loadedLibrary(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, void*> loaded;
    const std::lock_guard lock(mutex);
    if (void* library = loaded[name]) return library;
    const std::string file = (pluginDirectory() / (name + ".so")).string();
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) throw std::runtime_error("cannot load " + file + ": " + ::dlerror());
    return loaded[name] = library;
}

}  // namespace

void* pluginEntry(const std::string& name, const char* symbol) {
    void* library = loadedLibrary(name);
    ::dlerror();
    void* entry = ::dlsym(library, symbol);
    if (entry == nullptr) throw std::runtime_error("the plug-in " + name + " has no " + symbol);
    return entry;
}

}  // namespace velkaro::runtime
