// SPDX-License-Identifier: MIT
#include "runtime/fleet/fleet_settings.h"

#include <QString>
#include <QSysInfo>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/text.h"

namespace velkaro::runtime::fleet {

namespace {

// A machine type or panel is one topic level: no "/", "+", "#", blanks or control
// characters.
bool usableLevel(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (unsigned char c : text)
        if (c <= ' ' || c == '/' || c == '+' || c == '#' || c == 0x7F) return false;
    return true;
}

bool usablePrefix(const std::string& text) {
    if (text.empty() || text.front() == '/' || text.back() == '/') return false;
    for (unsigned char c : text)
        if (c <= ' ' || c == '+' || c == '#' || c == 0x7F) return false;
    return true;
}

std::optional<int> wholeIn(const std::string& text, int low, int high) {
    const auto value = wholeNumber(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return static_cast<int>(*value);
}

std::string inProject(const std::string& file, const std::string& projectDir) {
    if (file.empty() || std::filesystem::path(file).is_absolute()) return file;
    return (std::filesystem::path(projectDir) / file).string();
}

void readFleetLine(FleetSettings& s, const std::string& key, const std::string& given) {
    const std::string value(trimBlanksAndTabs(given));
    auto is = [&](const char* name) { return equalsIgnoringCase(key, name); };
    if (is("Broker")) {
        const std::size_t colon = value.rfind(':');
        s.host = colon == std::string::npos ? value : value.substr(0, colon);
        s.port = 0;
        if (colon != std::string::npos) {
            const auto port = wholeIn(value.substr(colon + 1), 1, 65535);
            if (!port) throw std::invalid_argument("Broker's port is no number from 1 to 65535");
            s.port = *port;
        }
        if (s.host.empty()) throw std::invalid_argument("Broker needs a host name");
    } else if (is("MachineType") || is("Panel")) {
        if (!usableLevel(value))
            throw std::invalid_argument(
                key + " must be 1 to 64 characters without blanks, '/', '+' or '#'");
        (is("Panel") ? s.panel : s.machineType) = value;
    } else if (is("TopicPrefix")) {
        if (!usablePrefix(value))
            throw std::invalid_argument(
                "TopicPrefix must not be empty, hold blanks, '+' or '#', or begin or end "
                "with '/'");
        s.topicPrefix = value;
    } else if (is("User")) {
        s.user = value;
    } else if (is("Password")) {
        throw std::invalid_argument(
            "a password is never kept in this file; name the file that holds it with "
            "PasswordFile");
    } else if (is("PasswordFile")) {
        s.passwordFile = value;
    } else if (is("CaFile")) {
        s.caFile = value;
    } else if (is("CertFile")) {
        s.certFile = value;
    } else if (is("KeyFile")) {
        s.keyFile = value;
    } else if (is("KeepAlive")) {
        const auto seconds = wholeIn(value, 5, 65535);
        if (!seconds) throw std::invalid_argument("KeepAlive must be 5 to 65535 seconds");
        s.keepAliveSeconds = *seconds;
    } else {
        throw std::invalid_argument("unknown setting '" + key + "' in [Fleet]");
    }
}

}  // namespace

FleetSettings readFleetSettings(const SettingsSection& section, SettingsDiagnostics& diagnostics) {
    FleetSettings settings;
    readSection(section, diagnostics,
                [&](const SettingLine& line) { readFleetLine(settings, line.key, line.value); });
    return settings;
}

std::optional<std::string> completeFleetSettings(FleetSettings& s, const std::string& projectDir) {
    if (s.host.empty()) return "[Fleet] needs Broker";
    if (s.machineType.empty()) return "[Fleet] needs MachineType";
    if (s.panel.empty()) s.panel = QSysInfo::machineHostName().toStdString();
    if (!usableLevel(s.panel))
        return "[Fleet] needs Panel: the host name '" + s.panel + "' is no usable identity";
    if (s.certFile.empty() != s.keyFile.empty()) return "[Fleet] CertFile and KeyFile go together";
    if (!s.certFile.empty() && !s.tls()) return "[Fleet] a client certificate needs CaFile";
    for (std::string* file : {&s.passwordFile, &s.caFile, &s.certFile, &s.keyFile})
        *file = inProject(*file, projectDir);
    return std::nullopt;
}

std::string readPassword(const FleetSettings& s) {
    if (s.passwordFile.empty()) return "";
    std::ifstream in(s.passwordFile, std::ios::binary);
    auto unreadable = [&] {
        return std::runtime_error("the password file " + s.passwordFile + " can not be read");
    };
    if (!in) throw unreadable();
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw unreadable();
    std::string password = content.str();
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r'))
        password.pop_back();
    return password;
}

}  // namespace velkaro::runtime::fleet
