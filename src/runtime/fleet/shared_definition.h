// SPDX-License-Identifier: MIT
#pragma once
// What panels of one machine type exchange through the broker, and where: each panel
// publishes under its own identity, one retained topic per definition and one for its
// presence (docs/fleet.md lists topics and payloads).
//
//     <prefix>/<machine type>/<panel>/definition/<setting>/<offset>
//     <prefix>/<machine type>/<panel>/state
//     <prefix>/<machine type>/<panel>/sync        (not retained; a script's round trip)

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "runtime/fleet/hybrid_clock.h"

namespace velkaro::runtime::fleet {

// A setting's definition is named by its variable and its offset.
struct DefinitionKey {
    std::string varName;
    std::int16_t offset = 0;
    auto operator<=>(const DefinitionKey&) const = default;
};

// The limits and level of one setting as its definition holds them.
struct DefinitionValues {
    double min = 0, max = 0;
    std::int16_t pass = 0;
    double absMin = 0, absMax = 0;
    bool operator==(const DefinitionValues&) const = default;
};

// One edit of a definition as published.
struct SharedDefinition {
    std::string machineType;
    DefinitionKey key;
    DefinitionValues values;
    std::string panel;  // the panel that made the edit
    std::string time;   // its wall time, "YYYY-MM-DDThh:mm:ss.mmmZ"
    Version version;
    Version replaces;  // the version it replaced on its panel (none for the first)
};

// What a panel retains on the broker, its own latest edit of each setting, in a few bytes:
// their number and a digest of their settings and versions, so that a panel that received
// the line's retained messages can tell whether it received all of this panel's.
struct Retained {
    std::size_t count = 0;
    std::string digest;  // 16 hexadecimal digits
    bool operator==(const Retained&) const = default;
};

// The Retained of these edits (by setting, each its version).
Retained retainedOf(const std::map<DefinitionKey, Version>& edits);

// A panel's presence: online with the newest version among its definitions, or offline
// (its last will, or its goodbye); the token of the ledger of the panel that published it,
// what it retains, and how many panels' presences it received when it last checked the
// line's state (so that a panel that received fewer can tell that some did not come).
struct Presence {
    std::string panel;
    bool online = false;
    Version definitions;
    std::string ledger;               // the token of the panel's ledger
    std::optional<Retained> retains;  // none from a panel that does not say
    std::size_t line = 0;             // none yet
};

enum class TopicKind { Definition, State, Sync, Other };

struct ParsedTopic {
    TopicKind kind = TopicKind::Other;
    std::string machineType;
    std::string panel;
    DefinitionKey key;  // of a Definition
};

// The topics of one machine type under one prefix.
class Topics {
  public:
    Topics(std::string prefix, std::string machineType);

    std::string definition(const std::string& panel, const DefinitionKey& key) const;
    std::string state(const std::string& panel) const;
    std::string sync(const std::string& panel) const;
    // The subscriptions to every panel's definitions, to one panel's, and to every panel's
    // presence.
    std::string definitions() const;
    std::string definitionsOf(const std::string& panel) const;
    std::string states() const;
    // What a received topic names; Other for anything outside this layout (another prefix,
    // a level too many, an offset that is no 16-bit number).
    ParsedTopic parse(const std::string& topic) const;

  private:
    std::string prefix_;
    std::string machineType_;
};

// Payloads are JSON objects of at most kMaxPayload bytes.
inline constexpr std::size_t kMaxPayload = 4096;

std::string encodeDefinition(const SharedDefinition& definition);
// The definition, or nothing with `reason` set (not JSON, a field missing or of the wrong
// type, too large).
std::optional<SharedDefinition> decodeDefinition(const std::string& payload, std::string& reason);

std::string encodePresence(const Presence& presence);
std::optional<Presence> decodePresence(const std::string& payload, std::string& reason);

// A version as text for people: "2026-12-26 00:41:07.120 UTC #0 panel-a", "" for none.
std::string describeVersion(const Version& version);
// Wall time in milliseconds as "YYYY-MM-DDThh:mm:ss.mmmZ".
std::string utcTime(std::int64_t wallMs);

}  // namespace velkaro::runtime::fleet
