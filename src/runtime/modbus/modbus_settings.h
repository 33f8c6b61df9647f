// SPDX-License-Identifier: MIT
#pragma once
// The machine that the project's variables are bound to, and the bindings, as
// "velkaro-project.ini" gives them (docs/runtime-services.md):
//
//     [Machine]
//     Name=Press 4                    ; how reports and the engineer's menu name it
//     Protocol=modbus-tcp             ; or modbus-rtu, over a serial line
//     Address=192.168.0.20            ; modbus-tcp: host name or IP address of the device
//     Port=502
//     Device=/dev/ttyUSB0             ; modbus-rtu: the serial line, with
//     Baud=19200                      ; Parity (None, Even, Odd), DataBits and StopBits
//     Unit=1                          ; the unit id (slave address) of the requests
//     Timeout=500                     ; ms for a connection or an answer
//     PollInterval=250                ; ms between two reads of every bound register
//     WordOrder=HighFirst             ; or LowFirst: the word order of 32-bit values
//     [Bindings]
//     Ch-1.intern<.passwort>=holding 0 int16
//     parameter<.liniendisplay>=coil 4
//     parameter<.liniendis_grou>=holding 7 bit 3
//
// A binding is KIND ADDRESS [TYPE]: KIND one of coil, discrete, input, holding; ADDRESS
// the protocol address 0 to 65535 (not the 1-based reference); TYPE bool for coils and
// discrete inputs (the only type, and their default), for registers int16 (the default),
// uint16, int32, uint32, float32 (two registers each) or "bit N" (bit 0 to 15 of one). In
// both sections a ";" at the start of a value or after a blank begins a comment.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/settings_file.h"

namespace velkaro::runtime::machine {

enum class RegisterKind { Coil, DiscreteInput, InputRegister, HoldingRegister };
enum class ValueType { Bool, Bit, Int16, UInt16, Int32, UInt32, Float32 };
enum class WordOrder { HighFirst, LowFirst };

// What the kind is called in a binding and in reports: "coil", "discrete input", ...
const char* kindName(RegisterKind kind);
// True for the kinds read bit by bit (coils and discrete inputs).
bool holdsBits(RegisterKind kind);
// True for the kinds a client may write (coils and holding registers).
bool writable(RegisterKind kind);

struct Binding {
    std::string variable;
    RegisterKind kind = RegisterKind::HoldingRegister;
    std::uint16_t address = 0;
    ValueType type = ValueType::Int16;
    int bit = 0;  // of a Bit
};

// The number of registers (or bits) the binding spans: 2 for 32-bit types, else 1.
int widthOf(const Binding& binding);
// The binding as a report names it: "holding register 100 (uint16)", "coil 4",
// "holding register 7 bit 3".
std::string describe(const Binding& binding);

enum class Protocol { Tcp, Rtu };
enum class Parity { None, Even, Odd };

// The serial line of Modbus RTU, by default 19200 baud, even parity and one stop bit, as
// the Modbus serial line standard has it; its bytes have 8 data bits.
struct SerialLine {
    std::string device;  // required: "/dev/ttyUSB0"
    int baud = 19200;
    Parity parity = Parity::Even;
    int stopBits = 1;
};

struct MachineSettings {
    std::string name = "machine";
    Protocol protocol = Protocol::Tcp;
    std::string address;  // required for Modbus TCP
    int port = 502;
    SerialLine serial;  // of Modbus RTU
    int unit = 1;
    int timeoutMs = 1000;
    int pollIntervalMs = 500;
    WordOrder wordOrder = WordOrder::HighFirst;
};

// The machine as reports name it: "Press 4 (192.168.0.20:502, unit 1)", "Press 4
// (/dev/ttyUSB0 19200 8E1, unit 1)".
std::string describe(const MachineSettings& machine);

// Sets the [Machine] key `key` (not case-sensitive) from its value, for the machine's
// protocol; Protocol, which chose it, is passed over. Throws std::invalid_argument with the
// reason: an unknown key, a key of the other protocol, a value out of its range.
void readMachineKey(MachineSettings& machine, const std::string& key, const std::string& value);

// The binding of `variable` by the [Bindings] value `text`. Throws std::invalid_argument
// with the reason.
Binding parseBinding(const std::string& variable, const std::string& text);

struct ModbusConfiguration {
    MachineSettings machine;
    std::vector<Binding> bindings;
};

// The device of [Machine], spoken to by `protocol`, and the variables [Bindings] binds to
// it, each line refused told and skipped (a variable bound twice keeps its first binding);
// nothing when [Machine] names no device (no Address for Modbus TCP, no Device for RTU),
// which leaves any bindings unbound and says so.
std::optional<ModbusConfiguration> readModbusConfiguration(const SettingsSection& machine,
                                                           const SettingsSection& bindings,
                                                           SettingsDiagnostics& diagnostics,
                                                           Protocol protocol = Protocol::Tcp);

}  // namespace velkaro::runtime::machine
