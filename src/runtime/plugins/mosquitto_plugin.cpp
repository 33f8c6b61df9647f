// SPDX-License-Identifier: MIT
// The plug-in velkaro-mosquitto: the line's broker transport over libmosquitto.

#include "runtime/mosquitto/mosquitto_transport.h"
#include "runtime/plugins/plugin_entries.h"

velkaro::runtime::fleet::Transport* velkaro_mosquitto_transport(
    const velkaro::runtime::fleet::FleetSettings& settings, const std::string& password) {
    return new velkaro::runtime::fleet::MosquittoTransport(settings, password);
}
