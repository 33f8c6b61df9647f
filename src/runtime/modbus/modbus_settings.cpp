// SPDX-License-Identifier: MIT
#include "runtime/modbus/modbus_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/text.h"

namespace velkaro::runtime::machine {

namespace {

// Turns the lines of [Machine] and [Bindings] into checked settings, and names machines and
// bindings for reports. readModbusConfiguration() drives it: it fixes the protocol first, because
// readMachineKey() judges keys and ranges by it, then passes each value, stripped of its comment,
// to readMachineKey() or parseBinding(). Both refuse a value by throwing std::invalid_argument
// with a text meant for the user. The word tables serve the parsing, and the one of types also the
// reports.
struct KindWord {
    const char* word;
    RegisterKind kind;
};
// The words a binding is written with, shorter than the names kindName() gives to reports:
// "holding" here, "holding register" there.
constexpr std::array kKinds = {
    KindWord{"coil", RegisterKind::Coil},
    KindWord{"discrete", RegisterKind::DiscreteInput},
    KindWord{"input", RegisterKind::InputRegister},
    KindWord{"holding", RegisterKind::HoldingRegister},
};

struct TypeWord {
    const char* word;
    ValueType type;
};
// Used in both directions: parseBinding() looks up the type by its word, typeWord() the word by
// its type. A new ValueType needs an entry here, or it can not be bound and reports show it as an
// empty word.
constexpr std::array kTypes = {
    TypeWord{"bool", ValueType::Bool},       TypeWord{"bit", ValueType::Bit},
    TypeWord{"int16", ValueType::Int16},     TypeWord{"uint16", ValueType::UInt16},
    TypeWord{"int32", ValueType::Int32},     TypeWord{"uint32", ValueType::UInt32},
    TypeWord{"float32", ValueType::Float32},
};

const char* typeWord(ValueType type) {
    for (const TypeWord& t : kTypes) {
        if (t.type == type) return t.word;
    }
    return "";
}

// A whole number from `low` to `high`, or throws naming `what`.
int wholeIn(const std::string& text, int low, int high, const std::string& what) {
    const auto value = wholeNumber(text);
    if (!value) throw std::invalid_argument(what + " '" + text + "' is no whole number");
    if (*value < low || *value > high) {
        throw std::invalid_argument(what + " " + text + " is not from " + std::to_string(low) +
                                    " to " + std::to_string(high));
    }
    // Both bounds are ints, so after the range check the narrowing loses nothing.
    return static_cast<int>(*value);
}

// `value` without its comment: from a ";" that begins it or follows a blank or a tab.
std::string withoutComment(const std::string& value) {
    // A ";" inside a word belongs to the value: "AB;CD ;note" passes over the one at 2, stops at
    // the one at 6 and gives "AB;CD ". The blank left at the end does no harm, as readMachineKey()
    // trims it and parseBinding() splits at blanks. Testing for 0 first keeps `at - 1` inside the
    // string.
    for (std::size_t at = value.find(';'); at != std::string::npos; at = value.find(';', at + 1)) {
        if (at == 0 || value[at - 1] == ' ' || value[at - 1] == '\t') return value.substr(0, at);
    }
    return value;
}

// Runs of blanks count as one separator, so no word is empty; a blank text gives an empty list,
// which parseBinding() refuses by its length.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    return all;
}

}  // namespace

const char* kindName(RegisterKind kind) {
    switch (kind) {
        case RegisterKind::Coil:
            return "coil";
        case RegisterKind::DiscreteInput:
            return "discrete input";
        case RegisterKind::InputRegister:
            return "input register";
        case RegisterKind::HoldingRegister:
            return "holding register";
    }
    return "";
}

bool holdsBits(RegisterKind kind) {
    return kind == RegisterKind::Coil || kind == RegisterKind::DiscreteInput;
}

bool writable(RegisterKind kind) {
    return kind == RegisterKind::Coil || kind == RegisterKind::HoldingRegister;
}

// The limit of 2 is relied on elsewhere: ModbusMachine::read() has an array of two words, and the
// read without the lock in modbus_link.h takes the words from the low 32 bits of one value. A
// wider type would need changes in both.
int widthOf(const Binding& binding) {
    switch (binding.type) {
        case ValueType::Int32:
        case ValueType::UInt32:
        case ValueType::Float32:
            return 2;
        default:
            return 1;
    }
}

std::string describe(const Binding& binding) {
    std::string text = std::string(kindName(binding.kind)) + " " + std::to_string(binding.address);
    // The bit number already tells the type, and coils and discrete inputs have only one, so just
    // the other register types are added in brackets.
    if (binding.type == ValueType::Bit) return text + " bit " + std::to_string(binding.bit);
    if (holdsBits(binding.kind)) return text;
    return text + " (" + typeWord(binding.type) + ")";
}

std::string describe(const MachineSettings& machine) {
    std::string line;
    if (machine.protocol == Protocol::Tcp) {
        line = machine.address + ":" + std::to_string(machine.port);
    } else {
        const SerialLine& serial = machine.serial;
        // The letter is picked by the position of the parity in its enum: Even is 1, which gives
        // 'E' and so "8E1". The string must keep the order of the enum.
        line = serial.device + " " + std::to_string(serial.baud) + " 8" +
               "NEO"[static_cast<int>(serial.parity)] + std::to_string(serial.stopBits);
    }
    return machine.name + " (" + line + ", unit " + std::to_string(machine.unit) + ")";
}

// Each value is checked before it is stored, so a refused one leaves the former setting or the
// default in place. A key given again simply overwrites the earlier value. `machine.protocol` must
// be set before the first call.
void readMachineKey(MachineSettings& machine, const std::string& key, const std::string& value) {
    const std::string text(trimBlanksAndTabs(value));
    const bool tcp = machine.protocol == Protocol::Tcp;
    // Called ahead of the value's own check, so a key of the other protocol is reported as that
    // even when its value is bad too. Port on a serial machine gives "Port is a setting of
    // modbus-tcp, not of modbus-rtu".
    auto only = [&](bool ofThisProtocol) {
        if (!ofThisProtocol) {
            throw std::invalid_argument(key + " is a setting of " +
                                        (tcp ? "modbus-rtu" : "modbus-tcp") + ", not of " +
                                        (tcp ? "modbus-tcp" : "modbus-rtu"));
        }
    };
    SerialLine& serial = machine.serial;
    if (equalsIgnoringCase(key, "Name")) {
        if (text.empty()) throw std::invalid_argument("Name is empty");
        machine.name = text;
    } else if (equalsIgnoringCase(key, "Address")) {
        only(tcp);
        if (text.empty()) throw std::invalid_argument("Address is empty");
        machine.address = text;
    } else if (equalsIgnoringCase(key, "Port")) {
        only(tcp);
        machine.port = wholeIn(text, 1, 65535, "Port");
    } else if (equalsIgnoringCase(key, "Device")) {
        only(!tcp);
        if (text.empty()) throw std::invalid_argument("Device is empty");
        serial.device = text;
    } else if (equalsIgnoringCase(key, "Baud")) {
        only(!tcp);
        serial.baud = wholeIn(text, 300, 1000000, "Baud");
    } else if (equalsIgnoringCase(key, "Parity")) {
        only(!tcp);
        // In the order of the Parity enum, since the position found is cast to it: "odd" is found
        // at 2, which is Parity::Odd.
        const std::array names = {"None", "Even", "Odd"};
        const auto at =
            std::ranges::find_if(names, [&](const char* n) { return equalsIgnoringCase(text, n); });
        if (at == names.end())
            throw std::invalid_argument("Parity '" + text + "' is none of None, Even, Odd");
        serial.parity = static_cast<Parity>(at - names.begin());
    } else if (equalsIgnoringCase(key, "DataBits")) {
        only(!tcp);
        // RTU sends whole bytes; the key is there to say so, not to be changed.
        if (wholeIn(text, 5, 8, "DataBits") != 8)
            throw std::invalid_argument("DataBits " + text + ": Modbus RTU sends 8");
    } else if (equalsIgnoringCase(key, "StopBits")) {
        only(!tcp);
        serial.stopBits = wholeIn(text, 1, 2, "StopBits");
    } else if (equalsIgnoringCase(key, "Unit")) {
        // On a serial line 0 is the broadcast, which no device answers.
        machine.unit = wholeIn(text, tcp ? 0 : 1, tcp ? 255 : 247, "Unit");
    } else if (equalsIgnoringCase(key, "Timeout")) {
        machine.timeoutMs = wholeIn(text, 10, 60000, "Timeout");
    } else if (equalsIgnoringCase(key, "PollInterval")) {
        machine.pollIntervalMs = wholeIn(text, 10, 60000, "PollInterval");
    } else if (equalsIgnoringCase(key, "WordOrder")) {
        if (equalsIgnoringCase(text, "HighFirst")) {
            machine.wordOrder = WordOrder::HighFirst;
        } else if (equalsIgnoringCase(text, "LowFirst")) {
            machine.wordOrder = WordOrder::LowFirst;
        } else {
            throw std::invalid_argument("WordOrder '" + text +
                                        "' is neither HighFirst nor LowFirst");
        }
    } else if (!equalsIgnoringCase(key, "Protocol")) {
        throw std::invalid_argument("unknown setting '" + key + "' in [Machine]");
    }
}

// The kind sets a default type, a third word replaces it, and only then are kind, type and bit
// number checked against each other. "holding 7 bit 3" starts as Int16 at address 7, becomes Bit
// and takes bit 3; "coil 4" stays Bool.
Binding parseBinding(const std::string& variable, const std::string& text) {
    const std::vector<std::string> parts = words(text);
    if (parts.size() < 2 || parts.size() > 4)
        throw std::invalid_argument("a binding is KIND ADDRESS [TYPE]");
    Binding binding;
    binding.variable = variable;
    bool known = false;
    for (const KindWord& k : kKinds) {
        if (equalsIgnoringCase(parts[0], k.word)) {
            binding.kind = k.kind;
            known = true;
        }
    }
    if (!known) {
        throw std::invalid_argument("unknown register kind '" + parts[0] +
                                    "' (coil, discrete, input or holding)");
    }
    binding.address = static_cast<std::uint16_t>(wholeIn(parts[1], 0, 65535, "address"));
    // The default has to suit the kind, as a binding of two words goes through the same check
    // below as one that names its type.
    binding.type = holdsBits(binding.kind) ? ValueType::Bool : ValueType::Int16;
    if (parts.size() > 2) {
        known = false;
        for (const TypeWord& t : kTypes) {
            if (equalsIgnoringCase(parts[2], t.word)) {
                binding.type = t.type;
                known = true;
            }
        }
        if (!known) throw std::invalid_argument("unknown type '" + parts[2] + "'");
    }
    // True for Bool only, not for Bit, which is a part of a register. The one comparison refuses
    // both mismatches: "coil 4 int16" and "holding 0 bool". It also refuses "coil 4 bit 1".
    const bool bitType = binding.type == ValueType::Bool;
    if (holdsBits(binding.kind) != bitType) {
        throw std::invalid_argument(std::string("a ") + kindName(binding.kind) + " can not hold " +
                                    typeWord(binding.type) + " values");
    }
    if (binding.type == ValueType::Bit) {
        if (parts.size() != 4) throw std::invalid_argument("a bit needs its number: bit 0 to 15");
        binding.bit = wholeIn(parts[3], 0, 15, "bit");
    } else if (parts.size() == 4) {
        // Only a bit takes a fourth word, so "holding 0 int16 3" is refused rather than its end
        // ignored.
        throw std::invalid_argument("'" + parts[3] + "' after the type");
    }
    // The sum is made in int and can not wrap at 16 bits. An int32 at 65534 ends at 65535 and is
    // accepted; at 65535 it would end at 65536 and is refused.
    if (binding.address + widthOf(binding) - 1 > 65535)
        throw std::invalid_argument("the value runs past address 65535");
    return binding;
}

std::optional<ModbusConfiguration> readModbusConfiguration(const SettingsSection& machine,
                                                           const SettingsSection& bindings,
                                                           SettingsDiagnostics& diagnostics,
                                                           Protocol protocol) {
    ModbusConfiguration configuration;
    // Has to come before the sections are read: readMachineKey() takes from it which keys belong
    // and which range Unit has.
    configuration.machine.protocol = protocol;
    readSection(machine, diagnostics, [&](const SettingLine& line) {
        readMachineKey(configuration.machine, line.key, withoutComment(line.value));
    });
    readSection(bindings, diagnostics, [&](const SettingLine& line) {
        // Names are compared exactly, case included, and only with bindings already accepted. A
        // line that parseBinding() refused does not occupy its variable, so a later correct line
        // can still bind it.
        if (std::ranges::any_of(configuration.bindings,
                                [&](const Binding& b) { return b.variable == line.key; }))
            throw std::invalid_argument("'" + line.key + "' is bound already");
        configuration.bindings.push_back(parseBinding(line.key, withoutComment(line.value)));
    });
    const bool tcp = protocol == Protocol::Tcp;
    // Only the address or device is required, everything else has a default. A refused Address
    // line leaves the field empty and ends here too. With no bindings either, nothing is reported,
    // as a project without a machine is no fault.
    if ((tcp ? configuration.machine.address : configuration.machine.serial.device).empty()) {
        if (!configuration.bindings.empty())
            diagnostics.aboutFile(std::string("[Bindings] without a [Machine] ") +
                                  (tcp ? "Address" : "Device") + "; the variables stay unbound");
        return std::nullopt;
    }
    return configuration;
}

}  // namespace velkaro::runtime::machine
