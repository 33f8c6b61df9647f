// SPDX-License-Identifier: MIT
// The Machine of machine.h over Modbus, TCP or RTU: each bound variable is one span of
// registers or bits of the link, its value converted by register_values.h.

#include "runtime/modbus/modbus_machine.h"

#include <array>
#include <unordered_map>

#include "base/failure.h"
#include "runtime/core/variable_store.h"
#include "runtime/machine/machine.h"
#include "runtime/modbus/modbus_link.h"
#include "runtime/modbus/register_values.h"
#include "runtime/modbus/rtu_transport.h"
#include "runtime/modbus/tcp_transport.h"

namespace velkaro::runtime::machine {

namespace {

// Puts the Machine interface on top of ModbusLink. A binding's position in the list is the key
// throughout: find() returns it, and the spans are built in the same order, so the link knows the
// variable by the same number. Reads go from the link's words through decode(); writes go through
// encode() into one batch for the link. Faults of the link come back as a Failure that names
// variable, register and machine. The connect functions at the end read the settings first and
// build the machine only if these name a device.
MakeTransport transportOf(const MachineSettings& s) {
    if (s.protocol == Protocol::Rtu) {
        // The settings are captured by value because the link calls this function in its own
        // thread, so it must not depend on how long the caller keeps `s`.
        return [s] { return std::make_unique<RtuTransport>(s.serial, s.unit, s.timeoutMs); };
    }
    return [s] { return std::make_unique<TcpTransport>(s.address, s.port, s.unit); };
}

// One span for each binding, in order and without merging: two variables bound to the same
// register get a span each. Skipping or sorting entries here would make read() and writeTogether()
// address the wrong variable.
std::vector<Span> spansOf(const std::vector<Binding>& bindings) {
    std::vector<Span> spans;
    spans.reserve(bindings.size());
    for (const Binding& b : bindings) spans.push_back(Span{b.kind, b.address, widthOf(b)});
    return spans;
}

class ModbusMachine : public Machine {
  public:
    // The link gets its spans from the member `bindings_`, since the parameter has been moved from
    // by then.
    ModbusMachine(const MachineSettings& settings, std::vector<Binding> bindings)
        : settings_(settings),
          device_(describe(settings)),
          bindings_(std::move(bindings)),
          link_(settings, spansOf(bindings_), transportOf(settings)) {
        // emplace() keeps the first entry if a variable occurs twice; the later binding is still
        // polled, but find() does not return it.
        for (std::size_t i = 0; i < bindings_.size(); ++i)
            indices_.emplace(bindings_[i].variable, i);
    }

    std::optional<std::size_t> find(const std::string& variable) const override {
        const auto at = indices_.find(variable);
        if (at == indices_.end()) return std::nullopt;
        return at->second;
    }

    // `index` is not checked and must be one that find() returned. Only as many words as the
    // binding spans are asked for; for a 16-bit value the second word stays 0.
    Variant read(std::size_t index) override {
        const Binding& binding = bindings_[index];
        std::array<std::uint16_t, 2> words{};
        if (auto fault =
                link_.read(static_cast<int>(index),
                           std::span(words.data(), static_cast<std::size_t>(widthOf(binding)))))
            throw failure(binding, fault->number, fault->reason);
        return decode(binding, settings_.wordOrder, words);
    }

    // Each write succeeds or fails by itself: one that is refused here gets its failure and the
    // rest are still sent. With writes A, B, C and B refused, `sent` holds A and C, and the fault
    // at position 1 belongs to C, which `of` finds again. Its pointers hold because `writes` is
    // not resized meanwhile.
    void writeTogether(std::vector<BoundWrite>& writes) override {
        std::vector<SpanWrite> sent;
        std::vector<BoundWrite*> of;  // the write of each one sent
        for (BoundWrite& write : writes) {
            try {
                // spanWrite() throws before either list grows, so `sent` and `of` stay the same
                // length.
                sent.push_back(spanWrite(write));
                of.push_back(&write);
            } catch (const Failure& refused) {
                write.failure = refused;
            }
        }
        if (sent.empty()) return;
        const std::vector<std::optional<Fault>> faults = link_.write(sent);
        for (std::size_t k = 0; k < faults.size(); ++k) {
            // A write without a fault is left as it came; its `failure` is not cleared here.
            if (faults[k])
                of[k]->failure =
                    failure(bindings_[of[k]->binding], faults[k]->number, faults[k]->reason);
        }
    }

    MachineState state() const override { return link_.state(); }

    bool waitFor(Link link, std::chrono::milliseconds limit) override {
        return link_.waitFor(link, limit);
    }

  private:
    // What the link writes of `write`: its words, converted, or the bit of its register.
    // Throws the Failure of a read-only binding or of a value that does not convert.
    SpanWrite spanWrite(const BoundWrite& write) const {
        const Binding& binding = bindings_[write.binding];
        // Tested before the conversion, so a read-only variable is reported as such whatever the
        // value.
        if (!writable(binding.kind)) throw failure(binding, kReadOnly, "it is read-only");
        const Variant& value = write.value;
        std::vector<std::uint16_t> words;
        try {
            words = encode(binding, settings_.wordOrder, value);
        } catch (const Failure& refused) {
            // Null is shown bare and other values in quotes, which keeps a string 'Null' apart
            // from a real Null.
            const std::string shown = value.isNull() ? "Null" : "'" + value.toString() + "'";
            throw failure(binding, refused.number,
                          shown +
                              (refused.number == 6 ? " does not fit (" : " can not be written (") +
                              refused.description + ")");
        }
        // Without a bit number the link gets whole words to write; with one it changes just that
        // bit of the register.
        const std::optional<int> bit =
            binding.type == ValueType::Bit ? std::optional(binding.bit) : std::nullopt;
        return SpanWrite{static_cast<int>(write.binding), std::move(words), bit};
    }

    // "Variable 'X' (holding register 0 (int16)) of machine 'Press 4 (...)': <reason>".
    Failure failure(const Binding& binding, int number, const std::string& reason) const {
        return Failure(number,
                       "Variable '" + binding.variable + "' (" + describe(binding) +
                           ") of machine '" + device_ + "': " + reason,
                       kVariablesSource);
    }

    MachineSettings settings_;
    std::string device_;
    std::vector<Binding> bindings_;
    std::unordered_map<std::string, std::size_t> indices_;
    // Must stay the last member: it is built from the ones above and starts its thread at once,
    // and being destroyed first it ends that thread while they still exist.
    ModbusLink link_;
};

}  // namespace

std::unique_ptr<Machine> connectModbusMachine(const MachineSettings& settings,
                                              std::vector<Binding> bindings) {
    return std::make_unique<ModbusMachine>(settings, std::move(bindings));
}

namespace {

std::unique_ptr<Machine> connectProtocol(const SettingsSection& machine,
                                         const SettingsSection& bindings,
                                         SettingsDiagnostics& diagnostics, Protocol protocol) {
    auto configuration = readModbusConfiguration(machine, bindings, diagnostics, protocol);
    // The reasons have gone to `diagnostics` by now; nullptr tells the caller that there is no
    // machine to talk to.
    if (!configuration) return nullptr;
    return connectModbusMachine(configuration->machine, std::move(configuration->bindings));
}

}  // namespace

std::unique_ptr<Machine> connectModbusTcp(const SettingsSection& machine,
                                          const SettingsSection& bindings,
                                          SettingsDiagnostics& diagnostics) {
    return connectProtocol(machine, bindings, diagnostics, Protocol::Tcp);
}

std::unique_ptr<Machine> connectModbusRtu(const SettingsSection& machine,
                                          const SettingsSection& bindings,
                                          SettingsDiagnostics& diagnostics) {
    return connectProtocol(machine, bindings, diagnostics, Protocol::Rtu);
}

}  // namespace velkaro::runtime::machine
