// SPDX-License-Identifier: MIT
#pragma once
// The fleet client: shares the panel's definition edits with the other panels of its
// machine type through a broker, and takes theirs.
//
// A local edit gets a hybrid-clock version and is published, retained at QoS 1, under the
// panel's own identity; until the broker takes it, it stays pending in the ledger and is
// published again on every new session (one publication of a setting in flight at a time).
// A received edit is checked (the panel its topic names made it, this machine type, a
// setting the panel has, limits inside the setting's absolute range and Min not above Max,
// a level of 0 to 5, a version no more than MaxClockAhead ahead of this panel's clock) when
// it arrives, and applied once the page may take it when its version is newer than the one
// the panel holds; so every panel ends with the newest edit of each setting whatever the
// order of arrival. A received edit is journalled, in the journal of changes, as coming
// from the panel that made it; an edit that loses against one made without knowledge of it
// is journalled as superseded.
//
// Presence is a retained state (online with the newest version and what the panel retains,
// offline as its goodbye and last will). Each session begins with a check: the panel takes
// every panel's presence with the line's definitions, tells for each panel whether the broker
// handed over all it retains, asks again for those it did not (a few panels at a time), and
// reports what is still missing; it publishes again those of its own edits that the broker
// no longer holds; and it tells from its own retained presence whether another connection
// used its identity. Afterwards the panels' presence is followed only while someone looks
// at the line, so that an edit, which every panel answers with its presence, is not fanned
// out again to every panel.
//
// Every failure is reported once, until a session has lasted a minute: the link's, a
// refusal by the broker, another connection that takes this panel's identity (a presence on
// this panel's topic from another ledger than its own).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/fleet/fleet_settings.h"
#include "runtime/fleet/ledger.h"
#include "runtime/fleet/shared_definition.h"
#include "runtime/fleet/transport.h"
#include "runtime/journal/journal.h"

class QTimer;

namespace velkaro::runtime::fleet {

// The panel's own definitions, as the fleet reads and writes them.
class DefinitionStore {
  public:
    VELKARO_INTERFACE(DefinitionStore);
    // The definition of `key`, or nothing when the panel has no such setting.
    virtual std::optional<DefinitionValues> read(const DefinitionKey& key) = 0;
    // Stores Min, Max and Pass of `key` through the panel's write-back. False when the
    // write-back did not store them (it reported why).
    virtual bool write(const DefinitionKey& key, const DefinitionValues& values) = 0;
};

enum class LinkState { Connecting, Online, Offline };

struct PanelStatus {
    std::string panel;
    bool online = false;
    Version definitions;
};

class FleetClient {
  public:
    // Milliseconds since the epoch of the machine's wall clock (never the page's simulated
    // clock, which an operator may set anywhere).
    using WallClock = std::function<std::int64_t()>;
    // Reports a refusal or failure in plain words (the fleet's report to the engineer).
    using Reporter = std::function<void(const std::string& description)>;

    // None of the references is owned; all must outlive the client.
    FleetClient(const FleetSettings& settings, Transport& transport, DefinitionStore& store,
                Ledger& ledger, Journal& journal, WallClock wallClock, Reporter report);
    ~FleetClient();
    FleetClient(const FleetClient&) = delete;
    FleetClient& operator=(const FleetClient&) = delete;

    void start();
    // Says goodbye (offline) and closes the session.
    void stop();

    // Called after the panel's write-back stored `values` for `key` (changed values only).
    // Ignored while the client itself writes what it received. `store` writes through the
    // journal's services: what the client writes is journalled as coming from its panel.
    void definitionStored(const DefinitionKey& key, const DefinitionValues& values);

    // Received definitions that passed the checks wait until the page may take them: it
    // calls storeArrivals() when it is idle and presents at once what was stored, so that
    // its own write-back never holds a copy older than the database. Called on each arrival.
    std::function<void()> onArrival;
    // Stores, for each setting, the newest of the waiting definitions when it is newer than
    // what the panel holds, and judges the others; true when any was stored.
    bool storeArrivals();
    std::size_t arrivals() const { return arrivals_.size(); }

    // A round trip through the broker: settled() turns true once every message the broker
    // held for this panel when the round trip began has been handled, the session's check
    // is done and every local edit is acknowledged.
    void beginSync();
    bool settled() const;
    // The round trip's own message is back.
    bool roundTripDone() const { return syncReturned_; }

    // The definitions of other panels that arrived (waiting, stored, judged older, or
    // refused) since the client started.
    std::size_t receivedFromOthers() const { return receivedFromOthers_; }

    LinkState state() const { return state_; }
    // The last reason the link failed, "" while online.
    const std::string& problem() const { return problem_; }
    std::size_t unpublishedEdits() const;
    // Follows the other panels' presence (the engineer looks at the line) or stops.
    void followLine(bool follow);
    // The line's panels as their presence says while it is followed, this one included, by
    // identity; this one alone otherwise.
    std::vector<PanelStatus> panels() const;
    const FleetSettings& settings() const { return settings_; }

  private:
    // The session's check of the line's retained state.
    struct Check {
        enum class Phase { Off, Handing, Asking, Done } phase = Phase::Off;
        std::string token;  // of the round trip that ends the current phase
        // What the broker handed over in this session, by panel and setting.
        std::map<std::string, std::map<DefinitionKey, Version>> handed;
        std::map<std::string, Retained> retains;  // as each panel's presence says
        std::set<std::string> present;            // the panels whose presence came
        std::size_t claimed = 0;                  // the most panels a presence says it saw
        bool presencesAsked = false;              // asked again for the line's presence
        std::vector<std::string> unsure;          // panels still to ask again
        std::vector<std::string> asking;          // the panels asked now
        std::vector<std::string> missing;         // asked again, still not whole
    };

    void connected();
    void lost(const std::string& reason);
    void refused(int id, const std::string& reason);
    void message(const std::string& topic, const std::string& payload);
    void delivered(int id);
    void receiveDefinition(const ParsedTopic& where, const std::string& payload);
    void receivePresence(const ParsedTopic& where, const std::string& payload);
    void ownPresence(const Presence& presence);
    bool acceptable(const SharedDefinition& d, const ParsedTopic& where,
                    const std::optional<DefinitionValues>& local);
    // Stores `d`, newer than what the panel holds; false when the write-back did not.
    bool apply(const SharedDefinition& d, std::vector<Change>& journalled);
    // Notes `d` as seen, and journals it as superseded when the edit the panel holds was made
    // without knowledge of it.
    void judge(const SharedDefinition& d, std::vector<Change>& journalled);
    // Writes `values` through the store, journalled as coming from `panel`.
    bool write(const DefinitionKey& key, const DefinitionValues& values, const std::string& panel);
    Change superseded(const SharedDefinition& loser, const SharedDefinition& winner) const;
    void publishUnpublished();
    void publishPresence();
    Presence presence(bool online) const;
    // The line's presence is subscribed while the session's check runs or the line is
    // followed.
    void subscribePresence();
    void roundTripBack(const std::string& token);
    // A broker whose queue for this panel was full drops a round trip's message as well:
    // the round trips still out are sent again once nothing has arrived for a second, then
    // after twice as long each time.
    void restartQuiet();
    void sendRoundTrips();
    // After the check's round trip: what the broker handed over, panel by panel.
    void checkHanded();
    void askAgain();
    void finishCheck();
    void report(const std::string& description);
    void save();

    FleetSettings settings_;
    Topics topics_;
    Transport& transport_;
    DefinitionStore& store_;
    Ledger& ledger_;
    Journal& journal_;
    WallClock wallClock_;
    Reporter report_;

    LinkState state_ = LinkState::Connecting;
    std::string problem_;
    std::set<std::string> reported_;  // since the link was last steady
    std::size_t sessions_ = 0;
    bool applying_ = false;
    bool followsLine_ = false;
    bool presenceSubscribed_ = false;  // the line's presence, in this session
    std::optional<Retained> retainsPublished_;
    std::size_t linePublished_ = 0;
    std::size_t lineSeen_ = 0;  // presences at the last check
    std::map<int, std::pair<DefinitionKey, Version>> inFlight_;
    std::vector<SharedDefinition> arrivals_;
    std::map<std::string, PanelStatus> panels_;
    Check check_;
    std::string syncToken_;
    bool syncReturned_ = true;
    std::uint64_t roundTrips_ = 0;
    std::unique_ptr<QTimer> quiet_;
    int quietMs_ = 0;
    std::size_t receivedFromOthers_ = 0;
};

}  // namespace velkaro::runtime::fleet
