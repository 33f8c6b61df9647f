// SPDX-License-Identifier: MIT
#pragma once
// The fleet wired to one run of the panel: the client with its broker transport and ledger,
// journalling into the run's journal of changes, the definitions database's observer
// feeding it the page's edits, and what other panels changed stored and presented as soon
// as the page is idle. Without fleet settings in the project nothing of it exists.

#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/hosting/fleet_definitions.h"
#include "app/hosting/panel_host.h"
#include "runtime/assembly/environment.h"
#include "runtime/fleet/fleet_client.h"
#include "runtime/fleet/ledger.h"

namespace velkaro::app {

class FleetLink {
  public:
    // The link for the project's fleet settings, started, or nullptr when it has none.
    // A state directory that holds no ledger, a password file that cannot be read, or TLS
    // files the transport refuses, are reported and give nullptr too. The versions of edits
    // take their wall time from `wallClock`, the machine's clock when none is given.
    static std::unique_ptr<FleetLink> startFor(
        runtime::Environment& environment, PanelHost& host,
        runtime::fleet::FleetClient::WallClock wallClock = {});
    ~FleetLink();  // says goodbye to the broker

    runtime::fleet::FleetClient& client() { return *client_; }

    // Waits up to `ms` milliseconds of real time, handling the broker's messages, until
    // the client has settled (see FleetClient::beginSync); then presents what arrived.
    // False when the time ran out first.
    bool sync(int ms);
    // Waits up to `ms` milliseconds of real time until `count` definitions of other panels
    // have been handled since the run began; then presents what arrived. False when the
    // time ran out first.
    bool awaitReceived(std::size_t count, int ms);
    // The line as the engineer's view shows it: follows the other panels' presence until
    // the broker has handed over what it holds (waiting up to `ms` milliseconds of real
    // time, and not while offline), and stops following again.
    std::vector<runtime::fleet::PanelStatus> readLine(int ms);

  private:
    FleetLink(runtime::Environment& environment, PanelHost& host,
              const runtime::fleet::FleetSettings& settings,
              runtime::fleet::FleetClient::WallClock wallClock);
    // Handles the broker's messages until `done` or for `ms` milliseconds, then presents
    // what arrived; returns done().
    bool handleUntil(const std::function<bool()>& done, int ms);
    // Stores the definitions received from other panels and presents them on the page if
    // it is idle (or there is none), else checks again soon.
    void storeWhenIdle();

    runtime::Environment& environment_;
    PanelHost& host_;
    ComponentDefinitions store_;
    runtime::fleet::Ledger ledger_;
    std::unique_ptr<runtime::fleet::Transport> transport_;
    std::unique_ptr<runtime::fleet::FleetClient> client_;
    std::optional<runtime::Scheduler::TimerId> idleCheck_;
    QTimer storeSoon_;
};

// The link's state in a few words: "online", "connecting", "offline: <reason>".
std::string describeLink(const runtime::fleet::FleetClient& client);

// Reports a fleet event to the error-report component, as the runtime's own failures are.
void reportFleetProblem(const std::string& description);

}  // namespace velkaro::app
