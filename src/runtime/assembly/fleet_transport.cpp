// SPDX-License-Identifier: MIT
#include "runtime/assembly/fleet_transport.h"

#include "runtime/assembly/plugins.h"
#include "runtime/plugins/plugin_entries.h"

namespace velkaro::runtime {

std::unique_ptr<fleet::Transport> makeFleetTransport(const fleet::FleetSettings& settings,
                                                     const std::string& password) {
    // The type comes from the declared entry point, so the looked-up symbol is called with that
    // signature; a loading failure throws here, before any transport exists.
    const auto make = pluginFunction<decltype(velkaro_mosquitto_transport)>(
        "velkaro-mosquitto", "velkaro_mosquitto_transport");
    // The entry point's result is owned from here on.
    return std::unique_ptr<fleet::Transport>(make(settings, password));
}

}  // namespace velkaro::runtime
