// SPDX-License-Identifier: MIT
#include "runtime/fleet/fleet_client.h"

#include <algorithm>

#include "base/failure.h"
#include "base/variant.h"

namespace velkaro::runtime::fleet {

namespace {

bool sameEdit(const DefinitionValues& a, const DefinitionValues& b) {
    return a.min == b.min && a.max == b.max && a.pass == b.pass;
}

std::string named(const DefinitionKey& key) {
    return key.varName + " (offset " + std::to_string(key.offset) + ")";
}

constexpr int kHighestLevel = 5;

DefinitionFields fieldsOf(const DefinitionValues& values) {
    return {{"Min", values.min}, {"Max", values.max}, {"Pass", values.pass}};
}

}  // namespace

FleetClient::FleetClient(const FleetSettings& settings, Transport& transport,
                         DefinitionStore& store, Ledger& ledger, Journal& journal,
                         WallClock wallClock, Reporter report)
    : settings_(settings),
      topics_(settings.topicPrefix, settings.machineType),
      transport_(transport),
      store_(store),
      ledger_(ledger),
      journal_(journal),
      wallClock_(std::move(wallClock)),
      report_(std::move(report)) {}

FleetClient::~FleetClient() = default;

void FleetClient::start() {
    const Presence offline{settings_.panel, false, ledger_.newest()};
    transport_.start(topics_.state(settings_.panel), encodePresence(offline),
                     {[this] { connected(); }, [this](const std::string& r) { lost(r); },
                      [this](const std::string& t, const std::string& p) { message(t, p); },
                      [this](int id) { delivered(id); }});
}

void FleetClient::stop() {
    const Presence offline{settings_.panel, false, ledger_.newest()};
    transport_.stop(topics_.state(settings_.panel), encodePresence(offline));
    state_ = LinkState::Offline;
}

void FleetClient::connected() {
    state_ = LinkState::Online;
    problem_.clear();
    inFlight_.clear();
    transport_.subscribe(topics_.definitions());
    transport_.subscribe(topics_.sync(settings_.panel));
    if (followsLine_) transport_.subscribe(topics_.states());
    publishPresence();
    publishUnpublished();
    if (!syncReturned_) transport_.publish(topics_.sync(settings_.panel), syncToken_, false);
}

void FleetClient::lost(const std::string& reason) {
    state_ = LinkState::Offline;
    inFlight_.clear();
    // A broker that stays away is reported once, not on every attempt.
    if (reason != problem_) report_(reason);
    problem_ = reason;
}

void FleetClient::message(const std::string& topic, const std::string& payload) {
    const ParsedTopic where = topics_.parse(topic);
    if (where.kind != TopicKind::Other && where.machineType != settings_.machineType) {
        report_("A message for machine type " + where.machineType + " is ignored: this panel is " +
                settings_.machineType);
        return;
    }
    switch (where.kind) {
        case TopicKind::Definition:
            receiveDefinition(where, payload);
            if (where.panel != settings_.panel) ++receivedFromOthers_;
            break;
        case TopicKind::State:
            if (followsLine_) receivePresence(where, payload);
            break;
        case TopicKind::Sync:
            if (where.panel == settings_.panel && payload == syncToken_) syncReturned_ = true;
            break;
        case TopicKind::Other:
            break;
    }
}

bool FleetClient::acceptable(const SharedDefinition& d, const ParsedTopic& where,
                             const std::optional<DefinitionValues>& local) {
    const std::string from =
        "The definition of " + named(where.key) + " from panel " + where.panel + " is ignored: ";
    if (d.panel != where.panel || d.version.panel != where.panel) {
        report_(from + "it claims to come from panel " + d.panel);
    } else if (d.machineType != settings_.machineType) {
        report_(from + "it is for machine type " + d.machineType + ", this panel is " +
                settings_.machineType);
    } else if (d.key != where.key) {
        report_(from + "it names the setting " + named(d.key));
    } else if (!local) {
        report_(from + "this panel has no such setting");
    } else if (!(d.values.min >= local->absMin && d.values.max <= local->absMax &&
                 d.values.min <= d.values.max)) {
        report_(from + "its limits " + formatNumber(d.values.min) + " to " +
                formatNumber(d.values.max) + " lie outside the absolute range " +
                formatNumber(local->absMin) + " to " + formatNumber(local->absMax));
    } else if (d.values.pass < 0 || d.values.pass > kHighestLevel) {
        report_(from + "its access level " + std::to_string(d.values.pass) +
                " is not one of 0 to 5");
    } else {
        return true;
    }
    return false;
}

void FleetClient::receiveDefinition(const ParsedTopic& where, const std::string& payload) {
    if (payload.empty()) return;  // a retained definition cleared by an administrator
    std::string reason;
    const auto d = decodeDefinition(payload, reason);
    if (!d) {
        report_("The definition of " + named(where.key) + " from panel " + where.panel +
                " is ignored: " + reason);
        return;
    }
    if (d->version == ledger_.entry(d->key).version()) return;  // held, its own echo included
    const std::optional<DefinitionValues> local = store_.read(d->key);
    if (!acceptable(*d, where, local)) return;
    // An edit made here from now on knows of it, whether or not it is stored yet.
    ledger_.clock().observe(d->version);
    arrivals_.push_back(*d);
    if (onArrival) onArrival();
}

bool FleetClient::storeArrivals() {
    std::vector<SharedDefinition> arrived;
    arrived.swap(arrivals_);
    bool stored = false;
    for (const SharedDefinition& d : arrived) stored = judge(d) || stored;
    if (stored) publishPresence();
    return stored;
}

bool FleetClient::judge(const SharedDefinition& d) {
    LedgerEntry& entry = ledger_.entry(d.key);
    if (d.version == entry.version()) return false;
    Version& seen = entry.seen[d.panel];
    const bool news = d.version > seen;
    seen = std::max(seen, d.version);
    if (d.version > entry.version()) return apply(entry, d);
    if (news && entry.winner && entry.winner->replaces < d.version) {
        journalSuperseded(d, *entry.winner);
        save();
    }
    return false;
}

bool FleetClient::apply(LedgerEntry& entry, const SharedDefinition& d) {
    // The write-back reported why it did not store; the retained message comes again.
    if (!write(d.key, d.values, d.panel)) return false;
    if (entry.winner && d.replaces < entry.version()) journalSuperseded(*entry.winner, d);
    entry.winner = d;
    entry.pending = false;
    save();
    return true;
}

void FleetClient::receivePresence(const ParsedTopic& where, const std::string& payload) {
    if (payload.empty()) {
        panels_.erase(where.panel);
        return;
    }
    std::string reason;
    const auto p = decodePresence(payload, reason);
    if (!p || p->panel != where.panel) {
        report_("The state of panel " + where.panel +
                " is ignored: " + (p ? "it claims to be panel " + p->panel : reason));
        return;
    }
    panels_[p->panel] = {p->panel, p->online, p->definitions};
}

void FleetClient::definitionStored(const DefinitionKey& key, const DefinitionValues& values) {
    if (applying_) return;
    LedgerEntry& entry = ledger_.entry(key);
    if (entry.winner && sameEdit(entry.winner->values, values)) return;
    const std::int64_t now = wallClock_();
    SharedDefinition d;
    d.machineType = settings_.machineType;
    d.key = key;
    d.values = values;
    d.panel = settings_.panel;
    d.time = utcTime(now);
    d.version = ledger_.clock().tick(now, settings_.panel);
    d.replaces = entry.version();
    entry.winner = d;
    entry.pending = true;
    entry.seen[settings_.panel] = d.version;
    save();
    publishUnpublished();
    publishPresence();
}

bool FleetClient::write(const DefinitionKey& key, const DefinitionValues& values,
                        const std::string& panel) {
    const Journal::Attribution from(journal_, panel);
    applying_ = true;
    const bool stored = store_.write(key, values);
    applying_ = false;
    return stored;
}

// The row names the panel that made the losing edit (none when it is this one); the row of
// the winning edit, received or made here, names its own.
void FleetClient::journalSuperseded(const SharedDefinition& loser, const SharedDefinition& winner) {
    Change row =
        definitionChange(loser.key.varName, fieldsOf(loser.values), fieldsOf(winner.values),
                         loser.panel == settings_.panel ? "" : loser.panel);
    row.kind = "superseded";
    journal_.record(row);
}

void FleetClient::delivered(int id) {
    const auto it = inFlight_.find(id);
    if (it == inFlight_.end()) return;
    LedgerEntry& entry = ledger_.entry(it->second.first);
    if (entry.pending && entry.version() == it->second.second) {
        entry.pending = false;
        save();
    }
    inFlight_.erase(it);
}

void FleetClient::publishUnpublished() {
    if (state_ != LinkState::Online) return;
    for (const auto& item : ledger_.entries()) {
        const auto& key = item.first;
        const auto& entry = item.second;
        if (!entry.pending) continue;
        const bool inFlight = std::ranges::any_of(inFlight_, [&](const auto& flight) {
            return flight.second.first == key && flight.second.second == entry.version();
        });
        if (inFlight) continue;
        const int id = transport_.publish(topics_.definition(settings_.panel, key),
                                          encodeDefinition(*entry.winner), true);
        if (id >= 0) inFlight_[id] = {key, entry.version()};
    }
}

void FleetClient::publishPresence() {
    transport_.publish(topics_.state(settings_.panel),
                       encodePresence({settings_.panel, true, ledger_.newest()}), true);
}

void FleetClient::save() {
    try {
        ledger_.save();
    } catch (const Failure& failure) {
        report_("The fleet's ledger can not be written: " + failure.description);
    }
}

void FleetClient::beginSync() {
    syncToken_ = settings_.panel + "#" + std::to_string(++syncCount_);
    syncReturned_ = false;
    if (state_ == LinkState::Online)
        transport_.publish(topics_.sync(settings_.panel), syncToken_, false);
}

bool FleetClient::settled() const {
    return state_ == LinkState::Online && syncReturned_ && inFlight_.empty() &&
           unpublishedEdits() == 0;
}

std::size_t FleetClient::unpublishedEdits() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        ledger_.entries(), [](const auto& item) { return item.second.pending; }));
}

void FleetClient::followLine(bool follow) {
    if (follow == followsLine_) return;
    followsLine_ = follow;
    if (!follow) panels_.clear();
    if (state_ != LinkState::Online) return;  // a new session subscribes as it follows
    if (follow) {
        transport_.subscribe(topics_.states());
    } else {
        transport_.unsubscribe(topics_.states());
    }
}

std::vector<PanelStatus> FleetClient::panels() const {
    // This panel as it knows itself, not as the echo of its presence last said.
    std::map<std::string, PanelStatus> all = panels_;
    all[settings_.panel] = {settings_.panel, state_ == LinkState::Online, ledger_.newest()};
    std::vector<PanelStatus> listed;
    listed.reserve(all.size());
    for (const auto& [name, status] : all) listed.push_back(status);
    return listed;
}

}  // namespace velkaro::runtime::fleet
