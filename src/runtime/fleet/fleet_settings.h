// SPDX-License-Identifier: MIT
#pragma once
// The fleet's settings, section [Fleet] of "velkaro-project.ini":
//
//     [Fleet]
//     Broker=broker.line7.example:8883    ; host[:port]; the port defaults to 1883, 8883 with TLS
//     MachineType=TX400                   ; the machine type whose panels share definitions
//     Panel=line7-press3                  ; this panel's identity; default: the host name
//     TopicPrefix=velkaro                 ; default velkaro
//     User=line7-press3
//     PasswordFile=/etc/velkaro/broker-password  ; the password is read from here
//     CaFile=/etc/velkaro/line-ca.pem     ; TLS with this CA; CertFile/KeyFile for a client cert
//     CertFile=/etc/velkaro/press3.pem
//     KeyFile=/etc/velkaro/press3.key
//     KeepAlive=90                        ; seconds between pings of an idle session
//     MaxClockAhead=300                   ; seconds a received version may be ahead of
//                                         ; this panel's clock
//
// Relative file names are taken from the project directory. The password is never part of
// the ini file and is never written to a log or shown.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/core/settings_file.h"

namespace velkaro::runtime::fleet {

struct FleetSettings {
    std::string host;
    int port = 0;  // 0: the default for the transport (1883, or 8883 with TLS)
    std::string machineType;
    std::string panel;
    std::string topicPrefix = "velkaro";
    std::string user;
    std::string passwordFile;
    std::string caFile, certFile, keyFile;
    int keepAliveSeconds = 90;
    // How far ahead of this panel's wall clock a received version may lie: a version
    // further ahead would pull every later edit of the line along with it.
    std::int64_t maxClockAheadMs = 300'000;

    bool tls() const { return !caFile.empty(); }
    int brokerPort() const { return port != 0 ? port : tls() ? 8883 : 1883; }
};

// A machine type or a panel's identity: one topic level of 1 to 64 characters, none of them
// a blank, a control character, '/', '+' or '#'.
bool usableIdentity(const std::string& text);

// The settings of the project's [Fleet] section, each line it refuses (an unknown key, an
// unusable value) told and skipped; not yet completed.
FleetSettings readFleetSettings(const SettingsSection& section, SettingsDiagnostics& diagnostics);

// Completes the settings once the section is read: the default panel identity (the host
// name) and relative file names below `projectDir`. Returns the reason when the fleet
// cannot run (no broker, no machine type, a certificate without its key).
std::optional<std::string> completeFleetSettings(FleetSettings& settings,
                                                 const std::string& projectDir);

// The largest password file read.
inline constexpr std::size_t kMaxPasswordFileBytes = 4096;

// The password from the settings' password file without its final line end, or "" without
// a file. The file must be a regular file (never waited on, as a FIFO would be) of at most
// kMaxPasswordFileBytes; `warn` is told when its group or every user may read it. Throws
// std::runtime_error naming the file (never its content) when it cannot be read or is no
// such file.
std::string readPassword(const FleetSettings& settings,
                         const std::function<void(const std::string&)>& warn);

}  // namespace velkaro::runtime::fleet
