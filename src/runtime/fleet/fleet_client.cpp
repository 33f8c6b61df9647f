// SPDX-License-Identifier: MIT
#include "runtime/fleet/fleet_client.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "base/failure.h"
#include "base/variant.h"

namespace velkaro::runtime::fleet {

namespace {

constexpr int kHighestLevel = 5;
// The retained messages asked for again in one round: far below what brokers queue for a
// client.
constexpr std::size_t kAskedMessages = 1024;
// How long nothing arrives before the round trips still out are sent again, at first.
constexpr int kQuietMs = 1000;
// The wait doubles from 1000 ms to 32000 ms, and the next doubling is cut to this value.
constexpr int kLongestQuietMs = 60'000;
// Panels named in the report of an incomplete line.
constexpr std::size_t kNamedPanels = 5;

// The absolute limits are left out, since an edit consists of Min, Max and Pass; received values
// are checked against the limits this panel holds itself.
bool sameEdit(const DefinitionValues& a, const DefinitionValues& b) {
    return a.min == b.min && a.max == b.max && a.pass == b.pass;
}

std::string named(const DefinitionKey& key) {
    return key.varName + " (offset " + std::to_string(key.offset) + ")";
}

DefinitionFields fieldsOf(const DefinitionValues& values) {
    return {{"Min", values.min}, {"Max", values.max}, {"Pass", values.pass}};
}

// A stretch of time for people, rounded: "40 s", "7 min", "5 h", "172 days".
std::string duration(std::int64_t ms) {
    // Each unit starts at two of its own, so 119 s stays "119 s" while 150 s becomes "3 min" and
    // 48 h becomes "2 days".
    const double s = static_cast<double>(ms) / 1000;
    auto in = [&](double unit, const char* name) {
        return std::to_string(std::llround(s / unit)) + name;
    };
    if (s < 120) return in(1, " s");
    if (s < 120 * 60) return in(60, " min");
    if (s < 48 * 3600) return in(3600, " h");
    return in(86400, " days");
}

// Seven panels give the first five names followed by " and 2 more".
std::string listed(const std::vector<std::string>& panels) {
    std::string text;
    for (std::size_t i = 0; i < panels.size() && i < kNamedPanels; ++i)
        text += (i == 0 ? "" : ", ") + panels[i];
    if (panels.size() > kNamedPanels)
        text += " and " + std::to_string(panels.size() - kNamedPanels) + " more";
    return text;
}

}  // namespace

// Only stores its collaborators and prepares the timer; nothing is sent before start(). The timer
// fires once per start, and sendRoundTrips starts it again as long as a round trip is still out.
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
      report_(std::move(report)),
      quiet_(std::make_unique<QTimer>()) {
    quiet_->setSingleShot(true);
    QObject::connect(quiet_.get(), &QTimer::timeout, [this] {
        quietMs_ = std::min(quietMs_ * 2, kLongestQuietMs);
        sendRoundTrips();
    });
}

FleetClient::~FleetClient() = default;

// The callbacks capture this object. The third one empties the set of descriptions already
// reported, so that a lasting problem is reported once more after it.
void FleetClient::start() {
    transport_.start(topics_.state(settings_.panel), encodePresence(presence(false)),
                     {[this] { connected(); }, [this](const std::string& r) { lost(r); },
                      [this] { reported_.clear(); },
                      [this](const std::string& t, const std::string& p) { message(t, p); },
                      [this](int id) { delivered(id); },
                      [this](int id, const std::string& r) { refused(id, r); }});
}

void FleetClient::stop() {
    transport_.stop(topics_.state(settings_.panel), encodePresence(presence(false)));
    state_ = LinkState::Offline;
}

// Begins a session from nothing: publish ids of the former one no longer count, and edits still
// pending in the ledger go out again. The check must be in its Handing phase before
// subscribePresence, which otherwise sees no need for the line's presences. The round trip goes
// out last, so that its return marks the end of what the broker hands over for the subscriptions
// before it.
void FleetClient::connected() {
    state_ = LinkState::Online;
    problem_.clear();
    inFlight_.clear();
    presenceSubscribed_ = false;
    ++sessions_;
    check_ = {};
    check_.phase = Check::Phase::Handing;
    check_.token = settings_.panel + "#check-" + std::to_string(++roundTrips_);
    // The line's presence comes first: should the broker drop some of what it hands over,
    // what the presences say tells which definitions are missing.
    subscribePresence();
    transport_.subscribe(topics_.definitions());
    transport_.subscribe(topics_.sync(settings_.panel));
    publishPresence();
    publishUnpublished();
    quietMs_ = kQuietMs;
    sendRoundTrips();
}

// A check cut short is dropped without a verdict, because a partly received line would look
// incomplete; connected() begins a new one.
void FleetClient::lost(const std::string& reason) {
    state_ = LinkState::Offline;
    quiet_->stop();
    inFlight_.clear();
    check_ = {};
    problem_ = reason;
    report(reason);
}

void FleetClient::refused(int id, const std::string& reason) {
    // The edit stays pending, to be published again in the next session.
    inFlight_.erase(id);
    report(reason);
}

// Passes on each description once until reported_ is emptied, so a message that keeps coming back
// does not flood the report.
void FleetClient::report(const std::string& description) {
    if (reported_.insert(description).second) report_(description);
}

void FleetClient::message(const std::string& topic, const std::string& payload) {
    // Any arrival counts, even one ignored below: while messages still flow, the round trip may
    // merely be waiting behind them.
    restartQuiet();
    const ParsedTopic where = topics_.parse(topic);
    if (where.kind == TopicKind::Other) return;
    if (where.machineType != settings_.machineType) {
        report("A message for machine type " + where.machineType + " is ignored: this panel is " +
               settings_.machineType);
        return;
    }
    if (!usableIdentity(where.panel)) {
        report("A message on " + topic + " is ignored: it names no panel identity");
        return;
    }
    switch (where.kind) {
        case TopicKind::Definition:
            receiveDefinition(where, payload);
            if (where.panel != settings_.panel) ++receivedFromOthers_;
            break;
        case TopicKind::State:
            receivePresence(where, payload);
            break;
        case TopicKind::Sync:
            if (where.panel == settings_.panel) roundTripBack(payload);
            break;
        case TopicKind::Other:
            break;
    }
}

// Reports the first reason against a definition. The limits are those of this panel's own row, not
// those in the message, so a missing row must be ruled out before they are read. The comparisons
// of Min and Max are written negated so that NaN, which fails every ordering, is refused as well.
bool FleetClient::acceptable(const SharedDefinition& d, const ParsedTopic& where,
                             const std::optional<DefinitionValues>& local) {
    const std::string from =
        "The definition of " + named(where.key) + " from panel " + where.panel + " is ignored: ";
    // Negative for a version older than this panel's clock, which passes. With a limit of 60000
    // ms, a version 90000 ms ahead is refused and reported as "90 s" against "60 s".
    const std::int64_t ahead = d.version.wallMs - wallClock_();
    if (d.panel != where.panel || d.version.panel != where.panel) {
        report(from + "it claims to come from panel " +
               (d.panel != where.panel ? d.panel : d.version.panel));
    } else if (d.machineType != settings_.machineType) {
        report(from + "it is for machine type " + d.machineType + ", this panel is " +
               settings_.machineType);
    } else if (d.key != where.key) {
        report(from + "it names the setting " + named(d.key));
    } else if (!local) {
        report(from + "this panel has no such setting");
    } else if (ahead > settings_.maxClockAheadMs) {
        report(from + "its version " + describeVersion(d.version) + " lies " + duration(ahead) +
               " ahead of this panel's clock, more than MaxClockAhead (" +
               duration(settings_.maxClockAheadMs) + ")");
    } else if (!(d.values.min >= local->absMin)) {
        report(from + "its Min " + formatNumber(d.values.min) +
               " lies below the absolute minimum " + formatNumber(local->absMin));
    } else if (!(d.values.max <= local->absMax)) {
        report(from + "its Max " + formatNumber(d.values.max) +
               " lies above the absolute maximum " + formatNumber(local->absMax));
    } else if (!(d.values.min <= d.values.max)) {
        report(from + "its Min " + formatNumber(d.values.min) + " lies above its Max " +
               formatNumber(d.values.max));
    } else if (d.values.pass < 0 || d.values.pass > kHighestLevel) {
        report(from + "its access level " + std::to_string(d.values.pass) +
               " is not one of 0 to 5");
    } else {
        return true;
    }
    return false;
}

// Takes a definition from the line without storing it. What the broker handed over is noted first,
// whatever becomes of the definition later, because the check compares deliveries and not
// acceptances. An acceptable definition is only queued; storeArrivals() writes it.
void FleetClient::receiveDefinition(const ParsedTopic& where, const std::string& payload) {
    if (payload.empty()) return;  // a retained definition cleared by an administrator
    std::string reason;
    const auto d = decodeDefinition(payload, reason);
    if (!d) {
        report("The definition of " + named(where.key) + " from panel " + where.panel +
               " is ignored: " + reason);
        return;
    }
    if (check_.phase == Check::Phase::Handing || check_.phase == Check::Phase::Asking) {
        // The newest version counts when a definition comes more than once during the check.
        Version& handed = check_.handed[where.panel][where.key];
        handed = std::max(handed, d->version);
    }
    const LedgerEntry* held = ledger_.find(d->key);
    if (held && d->version == held->version()) return;  // held, its own echo included
    if (where.panel == settings_.panel && d->key == where.key && d->panel == where.panel &&
        (!held || !held->own || held->own->version < d->version)) {
        // This panel's own edit that its ledger does not know (a ledger begun anew).
        ledger_.change(d->key).own = *d;
        save();
    }
    const std::optional<DefinitionValues> local = store_.read(d->key);
    if (!acceptable(*d, where, local)) return;
    // An edit made here from now on knows of it, whether or not it is stored yet.
    ledger_.clock().observe(d->version);
    arrivals_.push_back(*d);
    if (onArrival) onArrival();
}

// Stores what has queued up and returns whether a row was written. The winners are applied before
// any arrival is judged, so that each loser is compared with the final holder. The journal, the
// ledger and the presence follow once for the whole batch.
bool FleetClient::storeArrivals() {
    std::vector<SharedDefinition> arrived;
    // Emptying the queue first leaves anything that arrives meanwhile for the next call; the
    // pointers in `newest` rely on `arrived` staying unchanged.
    arrived.swap(arrivals_);
    // Of each setting only the newest arrival may be stored; the others are judged against
    // what the panel then holds.
    std::map<DefinitionKey, const SharedDefinition*> newest;
    for (const SharedDefinition& d : arrived) {
        const SharedDefinition*& n = newest[d.key];
        if (n == nullptr || n->version < d.version) n = &d;
    }
    std::vector<Change> journalled;
    bool stored = false;
    for (const auto& [key, d] : newest) {
        const LedgerEntry* held = ledger_.find(key);
        // Compared again here because an edit made on this panel since the arrival may be newer.
        // apply() stands left of the || so that it runs even when an earlier setting was already
        // stored.
        if (!held || held->version() < d->version) stored = apply(*d, journalled) || stored;
    }
    for (const SharedDefinition& d : arrived) judge(d, journalled);
    journal_.record(journalled);
    save();
    if (stored) publishPresence();
    return stored;
}

// Writes the winning definition and then makes it the ledger's winner; if the store refuses, the
// winner stays as it was.
bool FleetClient::apply(const SharedDefinition& d, std::vector<Change>& journalled) {
    // The write-back reported why it did not store; the retained message comes again.
    if (!write(d.key, d.values, d.panel)) return false;
    LedgerEntry& entry = ledger_.change(d.key);
    // The newcomer was made without knowledge of the edit it displaces: with version 5 held, an
    // arriving 7 that replaces 3 journals the loss of 5, while one that replaces 5 is an ordinary
    // successor. This must be tested before the winner is overwritten.
    if (entry.winner && d.replaces < entry.version())
        journalled.push_back(superseded(*entry.winner, d));
    entry.winner = d;
    return true;
}

void FleetClient::judge(const SharedDefinition& d, std::vector<Change>& journalled) {
    const LedgerEntry* entry = ledger_.find(d.key);
    // Must be worked out before see() records the version. It keeps an old edit that the broker
    // hands over again in a later session from being journalled twice.
    const bool news =
        !entry || !entry->seen.contains(d.panel) || entry->seen.at(d.panel) < d.version;
    ledger_.see(d.key, d.version);
    entry = ledger_.find(d.key);  // made by see() when there was none
    // Journals an arrival that lost to an edit made without knowing it. If 7 holds and replaced 3,
    // an arriving 5 gets a row; if 7 replaced 5 or something later, it gets none.
    if (news && entry->winner && d.version < entry->version() &&
        entry->winner->replaces < d.version)
        journalled.push_back(superseded(d, *entry->winner));
}

// An empty payload means that the retained state was cleared, and the panel leaves the list.
// Otherwise the presence feeds the running check and, if the line is followed, the list of panels.
void FleetClient::receivePresence(const ParsedTopic& where, const std::string& payload) {
    if (payload.empty()) {
        panels_.erase(where.panel);
        return;
    }
    std::string reason;
    const auto p = decodePresence(payload, reason);
    if (!p || p->panel != where.panel) {
        report("The state of panel " + where.panel +
               " is ignored: " + (p ? "it claims to be panel " + p->panel : reason));
        return;
    }
    if (p->panel == settings_.panel) ownPresence(*p);
    if (check_.phase == Check::Phase::Handing || check_.phase == Check::Phase::Asking) {
        // A set, so a presence handed over twice counts as one panel. `claimed` keeps the largest
        // line any of them has seen, this panel's own earlier presence included.
        check_.present.insert(p->panel);
        check_.claimed = std::max(check_.claimed, p->line);
        if (p->retains) check_.retains[p->panel] = *p->retains;
    }
    if (followsLine_) panels_[p->panel] = {p->panel, p->online, p->definitions};
}

// Compares the ledger token in a presence under this panel's name with the own one; a different
// token means that someone else publishes under the name.
void FleetClient::ownPresence(const Presence& p) {
    if (p.ledger.empty() || p.ledger == ledger_.token()) return;
    // A ledger begun in this run may find the presence its predecessor left.
    if (ledger_.fresh() && sessions_ == 1 && !p.online) return;
    report("Another connection uses this panel's identity " + settings_.panel +
           ": two panels with one Panel name, or one User, take the broker from each other");
}

// Turns a definition stored on this panel into an edit for the line. Values equal to the current
// winner's make no new version. The ledger is saved before publishing, so that the edit is already
// recorded as pending if the run ends before the broker confirms it.
void FleetClient::definitionStored(const DefinitionKey& key, const DefinitionValues& values) {
    // A write made by write() carries another panel's edit and must not become one of this panel.
    if (applying_) return;
    const LedgerEntry* held = ledger_.find(key);
    if (held && held->winner && sameEdit(held->winner->values, values)) return;
    const std::int64_t now = wallClock_();
    SharedDefinition d;
    d.machineType = settings_.machineType;
    d.key = key;
    d.values = values;
    d.panel = settings_.panel;
    d.time = utcTime(now);
    d.version = ledger_.clock().tick(now, settings_.panel);
    // Read before the ledger entry changes, so it names the version this edit was made on top of;
    // other panels use it to tell a successor from a conflict.
    d.replaces = held ? held->version() : Version{};
    LedgerEntry& entry = ledger_.change(key);
    entry.winner = d;
    entry.own = d;
    entry.pending = true;
    ledger_.see(key, d.version);
    save();
    publishUnpublished();
    publishPresence();
}

bool FleetClient::write(const DefinitionKey& key, const DefinitionValues& values,
                        const std::string& panel) {
    // Lives until the method returns, so journal rows made during the store's write are attributed
    // to the panel that made the edit.
    const Journal::Attribution from(journal_, panel);
    applying_ = true;
    const bool stored = store_.write(key, values);
    applying_ = false;
    return stored;
}

// The row names the panel that made the losing edit (none when it is this one); the row of
// the winning edit, received or made here, names its own.
Change FleetClient::superseded(const SharedDefinition& loser,
                               const SharedDefinition& winner) const {
    Change row =
        definitionChange(loser.key.varName, fieldsOf(loser.values), fieldsOf(winner.values),
                         loser.panel == settings_.panel ? "" : loser.panel);
    row.kind = "superseded";
    return row;
}

// Clears the pending mark once the broker has confirmed an edit. If version 5 was in flight and
// the setting was changed to 6 meanwhile, the confirmation of 5 leaves the mark, and the call at
// the end publishes 6.
void FleetClient::delivered(int id) {
    const auto it = inFlight_.find(id);
    if (it == inFlight_.end()) return;
    const auto [key, version] = it->second;
    inFlight_.erase(it);
    // Only the edit that was published is acknowledged; a newer one of the setting waited.
    const LedgerEntry* entry = ledger_.find(key);
    if (entry && entry->pending && entry->own && entry->own->version == version) {
        ledger_.change(key).pending = false;
        save();
    }
    publishUnpublished();
}

// Sends every pending edit whose setting has nothing in flight, so at most one version of a
// setting is out at a time. The panel's own edit is sent, even where another panel's has won.
void FleetClient::publishUnpublished() {
    if (state_ != LinkState::Online) return;
    for (const auto& [key, entry] : ledger_.entries()) {
        if (!entry.pending || !entry.own) continue;
        const DefinitionKey& setting = key;
        const bool inFlight = std::ranges::any_of(
            inFlight_, [&](const auto& flight) { return flight.second.first == setting; });
        if (inFlight) continue;
        const int id = transport_.publish(topics_.definition(settings_.panel, key),
                                          encodeDefinition(*entry.own), true);
        // A negative id means the message was not taken; the edit stays pending for a later call.
        if (id >= 0) inFlight_[id] = {key, entry.own->version};
    }
}

Presence FleetClient::presence(bool online) const {
    // Condensed by retainedOf, the versions of this panel's own edits let other panels test
    // whether the broker handed them all of these.
    std::map<DefinitionKey, Version> own;
    for (const auto& [key, entry] : ledger_.entries())
        if (entry.own) own[key] = entry.own->version;
    return {settings_.panel, online, ledger_.newest(), ledger_.token(), retainedOf(own), lineSeen_};
}

void FleetClient::publishPresence() {
    const Presence online = presence(true);
    // Remembered only when the message was taken, so that finishCheck() compares with what was
    // really published.
    if (transport_.publish(topics_.state(settings_.panel), encodePresence(online), true) >= 0) {
        retainsPublished_ = online.retains;
        linePublished_ = online.line;
    }
}

// Brings the subscription to all states in line with its two users, the followed line and a
// running check. Repeated calls change nothing, so it can be called after either of them has
// changed.
void FleetClient::subscribePresence() {
    const bool checking =
        check_.phase == Check::Phase::Handing || check_.phase == Check::Phase::Asking;
    const bool wanted = followsLine_ || checking;
    if (state_ != LinkState::Online || wanted == presenceSubscribed_) return;
    if (wanted) {
        transport_.subscribe(topics_.states());
    } else {
        transport_.unsubscribe(topics_.states());
    }
    presenceSubscribed_ = wanted;
}

void FleetClient::restartQuiet() {
    // An inactive timer stays off, since no round trip is then awaited.
    if (quiet_->isActive()) quiet_->start(quietMs_);
}

// Sends the tokens still awaited and starts the wait; the timer calls it again if nothing arrives.
// With none awaited, or offline, it stops the timer instead.
void FleetClient::sendRoundTrips() {
    const bool checking =
        check_.phase == Check::Phase::Handing || check_.phase == Check::Phase::Asking;
    if (state_ != LinkState::Online || (!checking && syncReturned_)) {
        quiet_->stop();
        return;
    }
    if (checking) transport_.publish(topics_.sync(settings_.panel), check_.token, false);
    if (!syncReturned_) transport_.publish(topics_.sync(settings_.panel), syncToken_, false);
    quiet_->start(quietMs_);
}

// Only the current token moves the check on, so the late return of an earlier one, or a second
// copy after a resend, does not end a later round.
void FleetClient::roundTripBack(const std::string& token) {
    if (token == syncToken_) syncReturned_ = true;
    if (token != check_.token) return;
    if (check_.phase == Check::Phase::Handing) {
        checkHanded();
    } else if (check_.phase == Check::Phase::Asking) {
        askAgain();
    }
}

// Judges what came with the subscriptions once the token is back: first the number of presences,
// then this panel's own edits, then those of the other panels.
void FleetClient::checkHanded() {
    // Fewer presences than another panel saw: the broker dropped some of the line's; they
    // are asked for once more, alone.
    if (check_.present.size() < check_.claimed && !check_.presencesAsked) {
        // Allows one repetition only. If 38 presences came and one of them claims 40, the states
        // are subscribed to again; if there are still 38 after that, the check goes on and
        // finishCheck() reports it.
        check_.presencesAsked = true;
        transport_.subscribe(topics_.states());
        check_.token = settings_.panel + "#check-" + std::to_string(++roundTrips_);
        quietMs_ = kQuietMs;
        sendRoundTrips();
        return;
    }
    // This panel's own edits that the broker no longer holds (a broker that lost its store)
    // are published again.
    const auto& mine = check_.handed[settings_.panel];
    bool again = false;
    for (const auto& [key, entry] : ledger_.entries()) {
        // A pending edit is skipped, as it is due to be published anyway.
        if (!entry.own || entry.pending) continue;
        const auto handed = mine.find(key);
        if (handed != mine.end() && handed->second == entry.own->version) continue;
        ledger_.change(key).pending = true;
        again = true;
    }
    if (again) {
        save();
        publishUnpublished();
    }
    // Only panels that stated what they retain can be compared; the others are passed over.
    for (const auto& [panel, retains] : check_.retains)
        if (panel != settings_.panel && retainedOf(check_.handed[panel]) != retains)
            check_.unsure.push_back(panel);
    askAgain();
}

// The panels whose retained messages did not all come are asked for them again, some at a
// time, each through subscriptions of its own topics, which hand over their retained
// messages anew; one still not whole then is missing.
void FleetClient::askAgain() {
    // Closes the previous round; on the first call `asking` is empty. These panels have had their
    // second chance, so a difference now counts as missing.
    for (const std::string& panel : check_.asking) {
        transport_.unsubscribe(topics_.definitionsOf(panel));
        transport_.unsubscribe(topics_.state(panel));
        if (retainedOf(check_.handed[panel]) != check_.retains[panel])
            check_.missing.push_back(panel);
    }
    check_.asking.clear();
    if (check_.unsure.empty()) {
        finishCheck();
        return;
    }
    std::size_t messages = 0;
    // Takes panels from the end while their messages fit, but at least one, so a panel with more
    // than 1024 still gets its turn. With counts of 600 and 500, the first goes alone, since 1100
    // is too many, and the second waits for the next round.
    while (!check_.unsure.empty() &&
           (check_.asking.empty() ||
            messages + check_.retains[check_.unsure.back()].count <= kAskedMessages)) {
        const std::string panel = check_.unsure.back();
        check_.unsure.pop_back();
        messages += check_.retains[panel].count;
        // Forgotten so that the comparison after this round rests on what it delivers alone.
        check_.handed.erase(panel);
        transport_.subscribe(topics_.definitionsOf(panel));
        transport_.subscribe(topics_.state(panel));
        check_.asking.push_back(panel);
    }
    check_.phase = Check::Phase::Asking;
    check_.token = settings_.panel + "#check-" + std::to_string(++roundTrips_);
    quietMs_ = kQuietMs;
    sendRoundTrips();
}

// Ends the check with its reports and remembers how many panels were seen. The counts are read
// before check_ is reset, and the phase is Done before subscribePresence(), which then drops the
// subscription unless the line is followed.
void FleetClient::finishCheck() {
    const std::string limits =
        " (are its limits of what it queues or sends to a client too small for the line?)";
    if (check_.present.size() < check_.claimed)
        report("The broker did not hand over the state of every panel of the line: " +
               std::to_string(check_.present.size()) + " came, another panel saw " +
               std::to_string(check_.claimed) + limits);
    if (!check_.missing.empty()) {
        std::ranges::sort(check_.missing);
        report("The broker did not hand over all the line's definitions: some of panel " +
               listed(check_.missing) + " are missing" + limits);
    }
    lineSeen_ = check_.present.size();
    check_ = {};
    check_.phase = Check::Phase::Done;
    subscribePresence();
    // What this panel retains may have changed while it learnt of its own edits, and it
    // tells how many panels it saw.
    const Presence now = presence(true);
    if (now.retains != retainsPublished_ || now.line != linePublished_) publishPresence();
}

// A ledger that can not be written is reported and work goes on with the one in memory.
void FleetClient::save() {
    try {
        ledger_.save();
    } catch (const Failure& failure) {
        report("The fleet's ledger can not be written: " + failure.description);
    }
}

// Starts a round trip whose return settled() waits for. Called offline it sends nothing, but the
// token stays awaited and connected() sends it.
void FleetClient::beginSync() {
    syncToken_ = settings_.panel + "#" + std::to_string(++roundTrips_);
    syncReturned_ = false;
    quietMs_ = kQuietMs;
    sendRoundTrips();
}

// True once the latest round trip is back, the check of this session is finished and no edit of
// this panel waits for the broker.
bool FleetClient::settled() const {
    return state_ == LinkState::Online && syncReturned_ && check_.phase == Check::Phase::Done &&
           inFlight_.empty() && unpublishedEdits() == 0;
}

// Includes edits in flight, because the pending mark falls only on confirmation.
std::size_t FleetClient::unpublishedEdits() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        ledger_.entries(), [](const auto& item) { return item.second.pending; }));
}

void FleetClient::followLine(bool follow) {
    if (follow == followsLine_) return;
    followsLine_ = follow;
    // The states would grow stale without the subscription, so they are not kept for the next
    // time.
    if (!follow) panels_.clear();
    subscribePresence();
}

// The map orders the result by panel name and gives this panel a single entry, present even when
// the line is not followed.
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
