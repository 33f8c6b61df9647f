// SPDX-License-Identifier: MIT
// The runtime's plug-ins: found in the build tree, their entry points reached, and a
// plug-in or an entry point that is not there refused with its name.

#include "runtime/assembly/plugins.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velkaro::runtime {
namespace {

TEST(PluginsTest, EachPluginGivesItsEntryPointAndAMissingOneIsRefusedByName) {
    for (const auto& [plugin, entry] :
         {std::pair{"velkaro-modbus", "velkaro_connect_modbus_tcp"},
          std::pair{"velkaro-modbus", "velkaro_connect_modbus_rtu"},
          std::pair{"velkaro-mosquitto", "velkaro_mosquitto_transport"}}) {
        SCOPED_TRACE(plugin);
        EXPECT_NE(pluginEntry(plugin, entry), nullptr);
        EXPECT_EQ(pluginEntry(plugin, entry), pluginEntry(plugin, entry));
    }
    const auto refusal = [](const std::string& plugin, const char* entry) {
        try {
            pluginEntry(plugin, entry);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no refusal");
    };
    EXPECT_NE(refusal("velkaro-nonesuch", "entry").find("velkaro-nonesuch.so"), std::string::npos);
    EXPECT_EQ(refusal("velkaro-modbus", "velkaro_nonesuch"),
              "the plug-in velkaro-modbus has no velkaro_nonesuch");
}

}  // namespace
}  // namespace velkaro::runtime
