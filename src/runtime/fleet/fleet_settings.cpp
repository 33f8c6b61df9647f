// SPDX-License-Identifier: MIT
#include "runtime/fleet/fleet_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "base/text.h"

namespace velkaro::runtime::fleet {

namespace {

// Reads the [Fleet] lines into a FleetSettings, completes them, and fetches the broker password
// when asked. readFleetSettings hands each line to readFleetLine, which stores one value or throws
// std::invalid_argument. completeFleetSettings has to come after it, because it judges settings
// together that may stand in any order in the section. readPassword opens the file name as it
// stands in the settings, so a relative name must have been completed first.
bool usablePrefix(const std::string& text) {
    if (text.empty() || text.front() == '/' || text.back() == '/') return false;
    for (unsigned char c : text)
        if (c <= ' ' || c == '+' || c == '#' || c == 0x7F) return false;
    return true;
}

// The bounds are ints, so checking them before the cast guarantees that the result fits an int.
std::optional<int> wholeIn(const std::string& text, int low, int high) {
    const auto value = wholeNumber(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return static_cast<int>(*value);
}

// Closes the descriptor on every way out, the throws of readPassword included. A failed open
// leaves -1, which is not closed; copies are forbidden because two of them would close the same
// number twice.
struct Descriptor {
    int fd;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// An empty name means "not set" and must stay empty: joined with the directory, an unset CaFile
// would make tls() true.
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
        // Port 0 means "not given". brokerPort() chooses the default later, since the CaFile line
        // that decides between 1883 and 8883 may follow this one. "broker:8883" gives host
        // "broker" and port 8883; "broker" alone keeps 0.
        s.port = 0;
        if (colon != std::string::npos) {
            const auto port = wholeIn(value.substr(colon + 1), 1, 65535);
            if (!port) throw std::invalid_argument("Broker's port is no number from 1 to 65535");
            s.port = *port;
        }
        if (s.host.empty()) throw std::invalid_argument("Broker needs a host name");
    } else if (is("MachineType") || is("Panel")) {
        if (!usableIdentity(value))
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
        // The message leaves the value out, so that the password does not travel on in the error
        // text.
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
    } else if (is("MaxClockAhead")) {
        const auto seconds = wholeIn(value, 1, 86400);
        if (!seconds) throw std::invalid_argument("MaxClockAhead must be 1 to 86400 seconds");
        // The file gives seconds, versions count milliseconds: 300 becomes 300000.
        s.maxClockAheadMs = std::int64_t{*seconds} * 1000;
    } else {
        throw std::invalid_argument("unknown setting '" + key + "' in [Fleet]");
    }
}

}  // namespace

// Bytes are compared unsigned, so those of UTF-8 letters (0x80 and above) pass; as signed chars
// they would fall below the blank and be refused. The limit of 64 counts bytes.
bool usableIdentity(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (unsigned char c : text)
        if (c <= ' ' || c == '/' || c == '+' || c == '#' || c == 0x7F) return false;
    return true;
}

FleetSettings readFleetSettings(const SettingsSection& section, SettingsDiagnostics& diagnostics) {
    FleetSettings settings;
    readSection(section, diagnostics,
                [&](const SettingLine& line) { readFleetLine(settings, line.key, line.value); });
    return settings;
}

// Meant to run once per settings: with a relative `projectDir` a second run would put the
// directory in front of the names again. A returned reason leaves the file names as they were
// given.
std::optional<std::string> completeFleetSettings(FleetSettings& s, const std::string& projectDir) {
    if (s.host.empty()) return "[Fleet] needs Broker";
    if (s.machineType.empty()) return "[Fleet] needs MachineType";
    if (s.panel.empty()) s.panel = QSysInfo::machineHostName().toStdString();
    // The host name comes from the system and has not passed the check of readFleetLine, so the
    // identity is checked here whatever its source.
    if (!usableIdentity(s.panel))
        return "[Fleet] needs Panel: the host name '" + s.panel + "' is no usable identity";
    // The two tests differ exactly when one of the files is named and the other is not.
    if (s.certFile.empty() != s.keyFile.empty()) return "[Fleet] CertFile and KeyFile go together";
    if (!s.certFile.empty() && !s.tls()) return "[Fleet] a client certificate needs CaFile";
    for (std::string* file : {&s.passwordFile, &s.caFile, &s.certFile, &s.keyFile})
        *file = inProject(*file, projectDir);
    return std::nullopt;
}

std::string readPassword(const FleetSettings& s,
                         const std::function<void(const std::string&)>& warn) {
    if (s.passwordFile.empty()) return "";
    const std::string file = "the password file " + s.passwordFile;
    auto refused = [&](const std::string& why) { return std::runtime_error(file + " " + why); };
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that the check below
    // can refuse it; O_NOCTTY keeps a terminal from becoming the controlling one.
    const Descriptor in{
        ::open(s.passwordFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    const int fd = in.fd;
    if (fd < 0) throw refused("can not be read: " + std::string(std::strerror(errno)));
    struct stat status {};
    // Asks the open descriptor, not the path, so the answer is about the very file that is read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) throw refused("is no regular file");
    // One byte more than allowed tells a full file from one too large: 4096 bytes leave `got` at
    // 4096 and pass, 4097 fill the buffer and are refused.
    std::string password(kMaxPasswordFileBytes + 1, '\0');
    std::size_t got = 0;
    // A read may return less than asked for, so it is repeated until the end of the file or a full
    // buffer; an interrupted read is simply tried again.
    while (got < password.size()) {
        const ssize_t n = ::read(fd, password.data() + got, password.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw refused("can not be read: " + std::string(std::strerror(errno)));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > kMaxPasswordFileBytes)
        throw refused("is larger than " + std::to_string(kMaxPasswordFileBytes) + " bytes");
    password.resize(got);
    // Wide permissions are only warned of, the password is still used. With mode 0644 both bits
    // are set and the text says "every user", the wider of the two.
    if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0 && warn) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        warn("The password file " + s.passwordFile + " may be read by " +
             ((status.st_mode & S_IROTH) != 0 ? "every user" : "its group") + " (mode " + mode +
             "): make it readable by the panel's user alone (chmod 600)");
    }
    // Editors end the last line with "\n" or "\r\n"; all such trailing characters go. Blanks stay,
    // as they may belong to the password.
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r'))
        password.pop_back();
    return password;
}

}  // namespace velkaro::runtime::fleet
