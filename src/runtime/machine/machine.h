// SPDX-License-Identifier: MIT
#pragma once
// The machine controller that process variables are bound to, as the rest of the runtime
// sees it: bound variables read from what the machine last answered and written to it at
// once, and the state of the connection. The protocol stays behind this interface: a
// protocol is a folder of its own beneath it, made by the assembly's one table of protocols
// (assembly/machine_protocols.h).

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/variant.h"

namespace velkaro::runtime::machine {

// The failures of bound variables, each with its own number (source "VisiWin.Variables").
// Their descriptions name the variable, the machine and the reason.
inline constexpr int kNotReachable = 1101;  // no connection to the machine
inline constexpr int kNoAnswer = 1102;      // the machine did not answer in time
inline constexpr int kRefused = 1103;       // the machine refused the request
inline constexpr int kNoFreshValue = 1104;  // not answered yet, or the last answer is old
inline constexpr int kReadOnly = 1105;      // a write to a discrete input or input register
inline constexpr int kWrongAnswer = 1106;   // an answer that does not match its request

// One write of Machine::writeTogether(), and its failure once written.
struct BoundWrite {
    std::size_t binding;
    Variant value;
    std::optional<Failure> failure;
};

enum class Link { Connecting, Connected, Unreachable };
// "connecting", "connected", "unreachable".
const char* linkName(Link link);

struct MachineState {
    std::string device;  // "Press 4 (192.168.0.20:502, unit 1)"
    Link link = Link::Connecting;
    std::chrono::system_clock::time_point since;  // of the link's present state
    std::string reason;                           // why it is unreachable
    std::string lastError;                        // of the last failed request; "" none
    std::chrono::system_clock::time_point lastErrorAt;
    // Connected, and every bound value holds a fresh answer (or one the machine refused):
    // what is shown of the machine is current.
    bool current = false;
};

class Machine {
  public:
    virtual ~Machine() = default;

    // The binding of `variable`, the handle that read() and write() take, or nothing when
    // the variable is not bound to the machine.
    virtual std::optional<std::size_t> find(const std::string& variable) const = 0;
    bool binds(const std::string& variable) const { return find(variable).has_value(); }
    // The bound variable's value as the machine last answered it. The first read of a run
    // waits, at most the timeout, for the first answers. Throws Failure: kNotReachable,
    // kNoAnswer, kRefused or kNoFreshValue (an answer older than the stale age).
    virtual Variant read(std::size_t binding) = 0;
    // Sends the value to the machine and waits, at most about the timeout, for its answer;
    // runs no event of the page meanwhile. Throws Failure: the conversion's (Overflow 6,
    // Type mismatch 13, Invalid use of Null 94), kReadOnly, kNotReachable, kNoAnswer,
    // kRefused.
    void write(std::size_t binding, const Variant& value);
    // Writes them together, as the machine takes them in fewest requests, each checked as
    // write() checks it, and waits for all of them; each one's failure is in its
    // `failure`. A write that fails is never made later.
    virtual void writeTogether(std::vector<BoundWrite>& writes) = 0;
    // The connection as it stands.
    virtual MachineState state() const = 0;
    // Waits, at most `limit`, until the connection is in `link`; true when it is.
    virtual bool waitFor(Link link, std::chrono::milliseconds limit) = 0;
};

}  // namespace velkaro::runtime::machine
