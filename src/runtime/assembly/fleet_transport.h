// SPDX-License-Identifier: MIT
#pragma once
// The line's transport to its broker, made by the plug-in velkaro-mosquitto (plugins.h).

#include <memory>
#include <string>

#include "runtime/fleet/fleet_settings.h"
#include "runtime/fleet/transport.h"

namespace velkaro::runtime {

// The transport of `settings` over libmosquitto (runtime/mosquitto/mosquitto_transport.h),
// `password` used for the login only. Throws std::runtime_error when the plug-in cannot be
// loaded, or libmosquitto cannot make a client or take the TLS files.
std::unique_ptr<fleet::Transport> makeFleetTransport(const fleet::FleetSettings& settings,
                                                     const std::string& password);

}  // namespace velkaro::runtime
