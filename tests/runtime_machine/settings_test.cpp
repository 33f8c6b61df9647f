// SPDX-License-Identifier: MIT
// The [Machine] and [Bindings] syntax of velkaro-project.ini.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "../support/temp_dir.h"
#include "runtime/assembly/machine_protocols.h"
#include "runtime/core/project_settings.h"
#include "runtime/modbus/modbus_settings.h"

namespace velkaro::runtime::machine {
namespace {

// Checks the path from settings text to a machine: parseBinding reads one binding,
// readModbusConfiguration turns the two sections of a project file into a configuration, and
// connectMachine picks the protocol and gives back a machine. A single malformed binding throws,
// whereas faults in a file are collected as diagnostics with their line number and the rest of the
// file still counts. Without an address or device there is no configuration at all. The
// diagnostics go to a string stream, in which the tests look for the expected text.
TEST(MachineSettingsTest, BindingsOfEveryKindAndType) {
    struct Case {
        const char* text;
        RegisterKind kind;
        int address;
        ValueType type;
        int bit;
        const char* described;
    };
    // The kind is read without regard to case and extra spaces are skipped. Without a type, a coil
    // or discrete input is a bool and a register an int16. "holding 65534 int32" is the last
    // address that fits a value of two registers, since it takes 65534 and 65535.
    const Case cases[] = {
        {"coil 4", RegisterKind::Coil, 4, ValueType::Bool, 0, "coil 4"},
        {"discrete 0 bool", RegisterKind::DiscreteInput, 0, ValueType::Bool, 0, "discrete input 0"},
        {"input 7", RegisterKind::InputRegister, 7, ValueType::Int16, 0,
         "input register 7 (int16)"},
        {"HOLDING 100 uint16", RegisterKind::HoldingRegister, 100, ValueType::UInt16, 0,
         "holding register 100 (uint16)"},
        {"holding 65534 int32", RegisterKind::HoldingRegister, 65534, ValueType::Int32, 0,
         "holding register 65534 (int32)"},
        {"input 3 uint32", RegisterKind::InputRegister, 3, ValueType::UInt32, 0,
         "input register 3 (uint32)"},
        {" holding  9  float32 ", RegisterKind::HoldingRegister, 9, ValueType::Float32, 0,
         "holding register 9 (float32)"},
        {"holding 7 bit 15", RegisterKind::HoldingRegister, 7, ValueType::Bit, 15,
         "holding register 7 bit 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Binding b = parseBinding("V", c.text);
        EXPECT_EQ(b.variable, "V");
        EXPECT_EQ(b.kind, c.kind);
        EXPECT_EQ(b.address, c.address);
        EXPECT_EQ(b.type, c.type);
        EXPECT_EQ(b.bit, c.bit);
        // The description names the type for registers only, and for a bit it gives the bit number
        // in place of the type.
        EXPECT_EQ(describe(b), c.described);
    }
}

TEST(MachineSettingsTest, MalformedBindingsAreRefusedWithTheirReason) {
    // Each text has one fault. The limits are tried just outside: -1 and 65536 for the address, 16
    // for the bit. "holding 65535 float32" has a valid address, but its second register would be
    // 65536.
    const std::pair<const char*, const char*> cases[] = {
        {"holding", "a binding is KIND ADDRESS [TYPE]"},
        {"register 4", "unknown register kind 'register'"},
        {"holding -1", "address -1 is not from 0 to 65535"},
        {"holding 65536", "address 65536 is not from 0 to 65535"},
        {"holding x1", "address 'x1' is no whole number"},
        {"holding 4 int64", "unknown type 'int64'"},
        {"coil 4 int16", "a coil can not hold int16 values"},
        {"holding 4 bool", "a holding register can not hold bool values"},
        {"holding 4 bit", "a bit needs its number"},
        {"holding 4 bit 16", "bit 16 is not from 0 to 15"},
        {"holding 4 int16 3", "'3' after the type"},
        {"holding 65535 float32", "the value runs past address 65535"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        try {
            parseBinding("V", text);
            ADD_FAILURE() << "taken";
        } catch (const std::invalid_argument& refused) {
            // The reason only has to occur in the message, which may say more around it.
            EXPECT_NE(std::string(refused.what()).find(reason), std::string::npos)
                << refused.what();
        }
    }
}

// The machine and bindings that the project file at `path` gives.
std::optional<ModbusConfiguration> readMachine(const std::string& path, std::ostream& out) {
    // The diagnostics carry the path of the file to read and also collect what is wrong with it,
    // so one object serves both the reading and the checking of the sections.
    SettingsDiagnostics diagnostics(path, out);
    ProjectSettings settings = readProjectSettings(diagnostics);
    // No protocol is passed here, and the default is modbus-tcp. The result is empty when the file
    // gives no address.
    return readModbusConfiguration(settings.take("Machine"), settings.take("Bindings"),
                                   diagnostics);
}

TEST(MachineSettingsTest, TheProjectFileGivesTheMachineAndItsBindings) {
    testing::TempDir dir;
    std::ostringstream diagnostics;
    const auto settings = readMachine(
        dir.write("velkaro-project.ini",
                  "[Machine]\nName=Press 4\nAddress=10.0.0.7\nPort=1502\nUnit=3\nTimeout=250\n"
                  "PollInterval=100\nwordorder=lowfirst\nColour=red\nPort=0\n"
                  "[Bindings]\nCh-1.intern<.passwort>=holding 0\nA=coil 1\nA=coil 2\nB=coil x\n"),
        diagnostics);
    ASSERT_TRUE(settings);
    EXPECT_EQ(describe(settings->machine), "Press 4 (10.0.0.7:1502, unit 3)");
    EXPECT_EQ(settings->machine.timeoutMs, 250);
    EXPECT_EQ(settings->machine.pollIntervalMs, 100);
    EXPECT_EQ(settings->machine.wordOrder, WordOrder::LowFirst);
    // Two of the four binding lines count: the first, whose name has dots and angle brackets, and
    // "A=coil 1". The repeated A and the malformed B are only reported.
    ASSERT_EQ(settings->bindings.size(), 2u);
    EXPECT_EQ(settings->bindings[0].variable, "Ch-1.intern<.passwort>");
    EXPECT_EQ(settings->bindings[1].address, 1);
    const std::string told = diagnostics.str();
    for (const char* line :
         {":9: unknown setting 'Colour' in [Machine]", ":10: Port 0 is not from 1",
          ":14: 'A' is bound already", ":15: address 'x' is no whole number"})
        EXPECT_NE(told.find(line), std::string::npos) << line << " in\n" << told;
}

TEST(MachineSettingsTest, ASerialLineHasItsOwnKeysAndTheOtherProtocolsAreRefused) {
    testing::TempDir dir;
    std::ostringstream told;
    // A semicolon after a space starts a comment, so "; the line" is no part of the device and
    // ";the language" no part of the type. The valid values come first and the refused Unit=0 and
    // Parity=Mark after them, which shows that a refused value leaves the earlier one in force.
    SettingsDiagnostics diagnostics(
        dir.write("velkaro-project.ini",
                  "[Machine]\nName=Press;4\nDevice=/dev/ttyUSB0 ; the line\nBaud=9600\n"
                  "Parity=odd\nStopBits=2\nUnit=3\nAddress=10.0.0.7\nPort=502\nDataBits=7\n"
                  "Unit=0\nParity=Mark\n[Bindings]\nA=holding 1 uint16 ;the language\n"),
        told);
    ProjectSettings settings = readProjectSettings(diagnostics);
    const auto rtu = readModbusConfiguration(settings.take("Machine"), settings.take("Bindings"),
                                             diagnostics, Protocol::Rtu);
    ASSERT_TRUE(rtu);
    // A ";" inside a word is no comment.
    EXPECT_EQ(describe(rtu->machine), "Press;4 (/dev/ttyUSB0 9600 8O2, unit 3)");
    ASSERT_EQ(rtu->bindings.size(), 1u);
    EXPECT_EQ(rtu->bindings[0].type, ValueType::UInt16);
    for (const char* line :
         {":8: Address is a setting of modbus-tcp, not of modbus-rtu", ":9: Port is a setting",
          ":10: DataBits 7: Modbus RTU sends 8", ":11: Unit 0 is not from 1 to 247",
          ":12: Parity 'Mark' is none of None, Even, Odd"})
        EXPECT_NE(told.str().find(line), std::string::npos) << line << " in\n" << told.str();

    std::ostringstream toldTcp;
    // An address alone is enough for a TCP machine. The serial key is reported but does not stop
    // the configuration.
    const auto tcp =
        readMachine(dir.write("tcp.ini", "[Machine]\nAddress=h\nBaud=9600\n"), toldTcp);
    ASSERT_TRUE(tcp);
    EXPECT_NE(toldTcp.str().find(":3: Baud is a setting of modbus-rtu, not of modbus-tcp"),
              std::string::npos)
        << toldTcp.str();
    std::ostringstream toldNone;
    // Baud alone does not make a serial machine: without Device the result is empty and the
    // bindings are reported as having no machine.
    SettingsDiagnostics none(dir.write("none.ini", "[Machine]\nBaud=9600\n[Bindings]\nA=coil 1\n"),
                             toldNone);
    ProjectSettings noDevice = readProjectSettings(none);
    EXPECT_FALSE(readModbusConfiguration(noDevice.take("Machine"), noDevice.take("Bindings"), none,
                                         Protocol::Rtu));
    EXPECT_NE(toldNone.str().find("[Bindings] without a [Machine] Device"), std::string::npos);
}

// A name is not enough to reach a machine, so the result is empty although the binding itself is
// well formed. The message tells the user what follows from that.
TEST(MachineSettingsTest, BindingsWithoutAnAddressStayUnbound) {
    testing::TempDir dir;
    std::ostringstream diagnostics;
    const auto settings = readMachine(
        dir.write("velkaro-project.ini", "[Machine]\nName=Press\n[Bindings]\nA=coil 1\n"),
        diagnostics);
    EXPECT_FALSE(settings);
    EXPECT_NE(diagnostics.str().find(
                  ": [Bindings] without a [Machine] Address; the variables stay unbound"),
              std::string::npos);
}

TEST(MachineSettingsTest, ProtocolPicksTheProtocolFromTheOneTable) {
    std::ostringstream told;
    SettingsDiagnostics diagnostics("velkaro-project.ini", told);
    // The sections are built by hand, so no file is read. The number in each entry is its line,
    // which the diagnostics repeat: the refused Protocol below has 2 and is reported at ":2:".
    const SettingsSection bindings{"Bindings", {{"A", "coil 1", 4}}};
    const auto rtu = connectMachine(
        {"Machine", {{"Protocol", "modbus-rtu", 2}, {"Device", "/nonexistent/tty", 3}}}, bindings,
        diagnostics);
    ASSERT_TRUE(rtu);
    // Settings that are left out show their defaults here: the name "machine", 19200 baud, 8E1 and
    // unit 1. The device path does not exist, yet a machine is returned with its bindings in
    // place.
    EXPECT_EQ(rtu->state().device, "machine (/nonexistent/tty 19200 8E1, unit 1)");
    EXPECT_TRUE(rtu->binds("A"));
    // The space before the protocol name is trimmed before the lookup, as the message quotes the
    // name without it.
    EXPECT_FALSE(
        connectMachine({"Machine", {{"Protocol", " modbus-ascii", 2}}}, bindings, diagnostics));
    // The whole text is compared, so this also shows that the successful connection above reported
    // nothing.
    EXPECT_EQ(told.str(),
              "velkaro-project.ini:2: unknown Protocol 'modbus-ascii' (modbus-tcp, modbus-rtu); "
              "the variables stay unbound\n");
}

}  // namespace
}  // namespace velkaro::runtime::machine
