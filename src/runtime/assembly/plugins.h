// SPDX-License-Identifier: MIT
#pragma once
// The parts of the runtime that only some projects use, and whose libraries a run that does
// not use them should not load (Modbus with Qt SerialBus and Qt Network, the line's broker
// transport with libmosquitto and OpenSSL), are plug-ins: MODULE libraries
// (VELKARO-PART.so) in the installation's library directory, found from the running
// executable's place as its shared files are (runtime/core/installation.h), or in the build
// tree. A plug-in is loaded when a project first asks for its part and stays loaded for the
// rest of the process; each exports the entry points that runtime/plugins/plugin_entries.h
// declares.

#include <string>

namespace velkaro::runtime {

// The entry point `symbol` of the plug-in `name` ("velkaro-modbus"), its library loaded
// if it is not yet. Throws std::runtime_error naming the library and the loader's reason
// when it cannot be loaded or lacks the entry point.
void* pluginEntry(const std::string& name, const char* symbol);

// The entry point of the declared type: pluginFunction<decltype(velkaro_entry)>(...).
template <class Function>
Function* pluginFunction(const std::string& name, const char* symbol) {
    return reinterpret_cast<Function*>(pluginEntry(name, symbol));
}

}  // namespace velkaro::runtime
