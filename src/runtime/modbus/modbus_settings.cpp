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

struct KindWord {
    const char* word;
    RegisterKind kind;
};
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
    return static_cast<int>(*value);
}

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
    if (binding.type == ValueType::Bit) return text + " bit " + std::to_string(binding.bit);
    if (holdsBits(binding.kind)) return text;
    return text + " (" + typeWord(binding.type) + ")";
}

std::string describe(const MachineSettings& machine) {
    return machine.name + " (" + machine.address + ":" + std::to_string(machine.port) + ", unit " +
           std::to_string(machine.unit) + ")";
}

void readMachineKey(MachineSettings& machine, const std::string& key, const std::string& value) {
    const std::string text(trimBlanksAndTabs(value));
    if (equalsIgnoringCase(key, "Name")) {
        if (text.empty()) throw std::invalid_argument("Name is empty");
        machine.name = text;
    } else if (equalsIgnoringCase(key, "Address")) {
        if (text.empty()) throw std::invalid_argument("Address is empty");
        machine.address = text;
    } else if (equalsIgnoringCase(key, "Port")) {
        machine.port = wholeIn(text, 1, 65535, "Port");
    } else if (equalsIgnoringCase(key, "Unit")) {
        machine.unit = wholeIn(text, 0, 255, "Unit");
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
    const bool bitType = binding.type == ValueType::Bool;
    if (holdsBits(binding.kind) != bitType) {
        throw std::invalid_argument(std::string("a ") + kindName(binding.kind) + " can not hold " +
                                    typeWord(binding.type) + " values");
    }
    if (binding.type == ValueType::Bit) {
        if (parts.size() != 4) throw std::invalid_argument("a bit needs its number: bit 0 to 15");
        binding.bit = wholeIn(parts[3], 0, 15, "bit");
    } else if (parts.size() == 4) {
        throw std::invalid_argument("'" + parts[3] + "' after the type");
    }
    if (binding.address + widthOf(binding) - 1 > 65535)
        throw std::invalid_argument("the value runs past address 65535");
    return binding;
}

std::optional<ModbusConfiguration> readModbusConfiguration(const SettingsSection& machine,
                                                           const SettingsSection& bindings,
                                                           SettingsDiagnostics& diagnostics) {
    ModbusConfiguration configuration;
    readSection(machine, diagnostics, [&](const SettingLine& line) {
        readMachineKey(configuration.machine, line.key, line.value);
    });
    readSection(bindings, diagnostics, [&](const SettingLine& line) {
        if (std::ranges::any_of(configuration.bindings,
                                [&](const Binding& b) { return b.variable == line.key; }))
            throw std::invalid_argument("'" + line.key + "' is bound already");
        configuration.bindings.push_back(parseBinding(line.key, line.value));
    });
    if (configuration.machine.address.empty()) {
        if (!configuration.bindings.empty())
            diagnostics.aboutFile(
                "[Bindings] without a [Machine] Address; the variables stay unbound");
        return std::nullopt;
    }
    return configuration;
}

}  // namespace velkaro::runtime::machine
