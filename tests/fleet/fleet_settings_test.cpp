// SPDX-License-Identifier: MIT
// The [Fleet] section of velkaro-project.ini: what it takes, and what it refuses with a
// reason naming the file and line.

#include "runtime/fleet/fleet_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "../support/temp_dir.h"
#include "runtime/core/project_settings.h"

namespace velkaro::testing {
namespace {

using runtime::fleet::FleetSettings;

// Filled by readFleet alone. When the settings report no Fleet section, both fleet and incomplete
// stay empty, so an empty incomplete proves a whole section only once fleet is known to hold a
// value.
struct Read {
    std::optional<FleetSettings> fleet;
    std::string diagnostics;  // with the file's name left out
    std::optional<std::string> incomplete;
};

Read readFleet(const std::string& section) {
    TempDir dir;
    const std::string file = dir.write("velkaro-project.ini", "[Fleet]\n" + section);
    std::ostringstream diagnostics;
    std::optional<FleetSettings> fleet;
    {
        // Both reading steps report through this one object, so the stream gathers what either of
        // them says about the file.
        runtime::SettingsDiagnostics told(file, diagnostics);
        runtime::ProjectSettings settings = runtime::readProjectSettings(told);
        if (settings.has("Fleet"))
            fleet = runtime::fleet::readFleetSettings(settings.take("Fleet"), told);
    }
    Read read{fleet, diagnostics.str(), {}};
    // The temporary path is cut out so that expected texts can be constants beginning with ":4:".
    // Searching from the start again is fine, since each pass shortens the text by the path's
    // length until no copy is left.
    for (std::size_t at; (at = read.diagnostics.find(file)) != std::string::npos;)
        read.diagnostics.erase(at, file.size());
    // Completion changes the settings in place, with "/p" as the project directory: secrets/broker
    // becomes /p/secrets/broker, while the absolute /etc/line-ca.pem stays as it is.
    if (read.fleet) read.incomplete = runtime::fleet::completeFleetSettings(*read.fleet, "/p");
    return read;
}

TEST(FleetSettings, AWholeSectionIsTakenWithFilesBelowTheProject) {
    const Read read = readFleet(
        "Broker=broker.line7:8883\nMachineType=TX400\nPanel=press-3\nTopicPrefix=plant/line7\n"
        "User=press-3\nPasswordFile=secrets/broker\nCaFile=/etc/line-ca.pem\n"
        "CertFile=press3.pem\nKeyFile=press3.key\nKeepAlive=120\nMaxClockAhead=60\n");
    // Stops the test here if there is no section, since the reference below dereferences the
    // optional.
    ASSERT_TRUE(read.fleet);
    EXPECT_EQ(read.diagnostics, "");
    EXPECT_EQ(read.incomplete, std::nullopt);
    const FleetSettings& s = *read.fleet;
    EXPECT_EQ(s.host, "broker.line7");
    EXPECT_EQ(s.brokerPort(), 8883);
    EXPECT_EQ(s.topicPrefix, "plant/line7");
    EXPECT_EQ(s.passwordFile, "/p/secrets/broker");
    EXPECT_EQ(s.caFile, "/etc/line-ca.pem");
    EXPECT_EQ(s.keyFile, "/p/press3.key");
    EXPECT_EQ(s.keepAliveSeconds, 120);
    // The file gives seconds and the field holds milliseconds, so 60 becomes 60'000; left out, it
    // defaults to 300 seconds.
    EXPECT_EQ(s.maxClockAheadMs, 60'000);
    EXPECT_EQ(readFleet("Broker=b\nMachineType=T\n").fleet->maxClockAheadMs, 300'000);
    // With no port in Broker, naming a CaFile alone moves the default from 1883 to 8883.
    EXPECT_EQ(readFleet("Broker=b\nMachineType=T\nCaFile=ca.pem\n").fleet->brokerPort(), 8883);
    EXPECT_EQ(readFleet("Broker=b\nMachineType=T\n").fleet->brokerPort(), 1883);
    // Without Panel the panel is named after the machine.
    EXPECT_FALSE(readFleet("Broker=b\nMachineType=T\n").fleet->panel.empty());
}

// A refused value does not discard the section: fleet is still returned each time. A refused
// MachineType then counts as missing, whereas a refused Panel leaves the section complete.
TEST(FleetSettings, RefusalsSayWhy) {
    const struct {
        const char* section;
        const char* diagnostic;  // on the line
        const char* incomplete;  // when the section is read
    } cases[] = {
        {"Broker=b\nMachineType=T\nPassword=secret\n",
         ":4: a password is never kept in this file; name the file that holds it with "
         "PasswordFile\n",
         ""},
        {"Broker=b:99999\nMachineType=T\n", ":2: Broker's port is no number from 1 to 65535\n", ""},
        {"Broker=b\nMachineType=T X\n",
         ":3: MachineType must be 1 to 64 characters without blanks, '/', '+' or '#'\n",
         "[Fleet] needs MachineType"},
        {"Broker=b\nMachineType=T\nPanel=a/b\n",
         ":4: Panel must be 1 to 64 characters without blanks, '/', '+' or '#'\n", ""},
        {"Broker=b\nMachineType=T\nPanel="
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n",
         ":4: Panel must be 1 to 64 characters without blanks, '/', '+' or '#'\n", ""},
        {"Broker=b\nMachineType=T\nTopicPrefix=plant/#\n",
         ":4: TopicPrefix must not be empty, hold blanks, '+' or '#', or begin or end with '/'\n",
         ""},
        {"Broker=b\nMachineType=T\nKeepAlive=2\n", ":4: KeepAlive must be 5 to 65535 seconds\n",
         ""},
        {"Broker=b\nMachineType=T\nMaxClockAhead=0\n",
         ":4: MaxClockAhead must be 1 to 86400 seconds\n", ""},
        {"Brokers=b\n", ":2: unknown setting 'Brokers' in [Fleet]\n", "[Fleet] needs Broker"},
        {"Broker=b\n", "", "[Fleet] needs MachineType"},
        {"Broker=b\nMachineType=T\nCaFile=ca\nCertFile=c\n", "",
         "[Fleet] CertFile and KeyFile go together"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const Read read = readFleet(c.section);
        // Compares the whole text, so a second diagnostic or a missing line end fails the case
        // too.
        EXPECT_EQ(read.diagnostics, c.diagnostic);
        ASSERT_TRUE(read.fleet);
        EXPECT_EQ(read.incomplete.value_or(""), c.incomplete);
    }
}

// The password file: a regular file of bounded size, never waited on; one that others may
// read is taken with a warning.
TEST(FleetSettings, APasswordFileIsAModestRegularFileOnlyItsOwnerReads) {
    TempDir dir;
    // Sets the mode explicitly after writing, so the permissions under test do not depend on the
    // umask of whoever runs the tests.
    const auto file = [&](const std::string& name, const std::string& text, unsigned mode) {
        const std::string path = dir.write(name, text);
        std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
        return path;
    };
    const std::string fifo = (dir.path() / "fifo").string();
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
    // a reader that waited would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        // Line ends are not part of the password: "secret\r\n" gives "secret". The size limit is
        // inclusive, with 4096 bytes taken and 4097 refused.
        std::string password;  // or the reason it is refused
        std::string warning;
    } cases[] = {
        {file("own", "secret\r\n", 0600), "secret", ""},
        {file("group", "secret\n", 0640), "secret",
         "may be read by its group (mode 0640): make it readable by the panel's user alone "
         "(chmod 600)"},
        {file("world", "secret", 0644), "secret",
         "may be read by every user (mode 0644): make it readable by the panel's user alone "
         "(chmod 600)"},
        {file("largest", std::string(4096, 'x'), 0600), std::string(4096, 'x'), ""},
        {file("large", std::string(4097, 'x'), 0600), "is larger than 4096 bytes", ""},
        {fifo, "is no regular file", ""},
        {"/dev/zero", "is no regular file", ""},
        {dir.path().string(), "is no regular file", ""},
        {(dir.path() / "none").string(), "can not be read: No such file or directory", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FleetSettings settings;
        settings.passwordFile = c.path;
        std::string warned;
        // Neither branch asks which outcome was expected: a password returned where a refusal was
        // due differs from the reason, and a refusal where a password was due differs from the
        // message built below.
        try {
            EXPECT_EQ(
                runtime::fleet::readPassword(settings, [&](const std::string& w) { warned = w; }),
                c.password);
        } catch (const std::runtime_error& refused) {
            EXPECT_EQ(refused.what(), "the password file " + c.path + " " + c.password);
        }
        // Checked after either outcome, so a refused file must also have given no warning, even
        // /dev/zero, which every user may normally read.
        EXPECT_EQ(warned, c.warning.empty() ? "" : "The password file " + c.path + " " + c.warning);
    }
}

}  // namespace
}  // namespace velkaro::testing
