// SPDX-License-Identifier: MIT
#include "app/hosting/fleet_link.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <stdexcept>

#include "common/err_message.h"
#include "common/project_files.h"
#include "runtime/assembly/fleet_transport.h"

namespace velkaro::app {

namespace fleet = runtime::fleet;

namespace {

// The number and source of the fleet's reports in the error-report log.
constexpr double kFleetReport = 20000;
constexpr const char* kFleetSource = "Velkaro.Fleet";
constexpr int kIdleCheckMs = 250;

std::int64_t wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The path is built from the module's name: "Velkaro" gives "Velkaro\Velkaro.mdb".
std::string definitionsDatabase() {
    const std::string module = HoleOCXNamen();
    return module + "\\" + module + ".mdb";
}

}  // namespace

std::string describeLink(const fleet::FleetClient& client) {
    switch (client.state()) {
        case fleet::LinkState::Online:
            return "online";
        case fleet::LinkState::Connecting:
            return "connecting";
        case fleet::LinkState::Offline:
            return client.problem().empty() ? "offline" : "offline: " + client.problem();
    }
    return "";
}

void reportFleetProblem(const std::string& description) {
    // The error-report component opened for the report is closed again, so that the
    // page's own first report is still its first.
    const bool opensComponent = !FehlerMelderVorhanden();
    ErrMessage(kFleetReport, description, kFleetSource, "Fleet");
    if (opensComponent) FehlerMelderSchliessen(CloseFailures::Ignore, "Fleet");
}

// The constructor does the work that can fail, so a std::runtime_error from the ledger, the
// password or the transport ends here as a report and nullptr. Other exceptions pass through to
// the caller.
std::unique_ptr<FleetLink> FleetLink::startFor(runtime::Environment& environment, PanelHost& host,
                                               fleet::FleetClient::WallClock wallClock) {
    const fleet::FleetSettings* settings = environment.fleetSettings();
    if (settings == nullptr) return nullptr;
    try {
        return std::unique_ptr<FleetLink>(
            new FleetLink(environment, host, *settings, std::move(wallClock)));
    } catch (const std::runtime_error& e) {
        reportFleetProblem(std::string("The definitions are not shared: ") + e.what());
        return nullptr;
    }
}

// The client is built last because it keeps working with the store, ledger and transport set up
// before it. The body connects the arrival timer and the database observer before it starts the
// client, so nothing the client brings in finds them unconnected.
FleetLink::FleetLink(runtime::Environment& environment, PanelHost& host,
                     const fleet::FleetSettings& settings, fleet::FleetClient::WallClock wallClock)
    : environment_(environment),
      host_(host),
      store_(definitionsDatabase()),
      ledger_(environment.stateFile("fleet-ledger.db")),
      transport_(
          runtime::makeFleetTransport(settings, fleet::readPassword(settings, reportFleetProblem))),
      client_(std::make_unique<fleet::FleetClient>(
          settings, *transport_, store_, ledger_, environment.journal(),
          wallClock ? std::move(wallClock) : wallClockMs, reportFleetProblem)) {
    if (!ledger_.setAside().empty()) reportFleetProblem(ledger_.setAside());
    // What arrives in one burst is stored in one step, once the burst is handled.
    storeSoon_.setSingleShot(true);
    storeSoon_.setInterval(0);
    QObject::connect(&storeSoon_, &QTimer::timeout, [this] { storeWhenIdle(); });
    // Each arrival restarts the zero-length single-shot timer, so ten arrivals handled in one pass
    // of the event loop lead to one storeWhenIdle().
    client_->onArrival = [this] { storeSoon_.start(); };
    environment_.definitionObserver()->setListener(
        [this](const std::vector<fleet::StoredDefinition>& rows) {
            for (const fleet::StoredDefinition& row : rows) {
                // Rows of other machine types are not the page's and are not shared. For the rest,
                // the store learns that its own write-back succeeded, and the client learns the
                // values now in the database.
                if (row.machineType != ComponentDefinitions::kMachineType) continue;
                store_.stored(row.key);
                client_->definitionStored(row.key, row.values);
            }
        });
    client_->start();
}

FleetLink::~FleetLink() {
    // The listener and the idle check both capture this link, so they are taken down before its
    // members go.
    environment_.definitionObserver()->setListener(nullptr);
    if (idleCheck_) environment_.scheduler().cancel(*idleCheck_);
    client_->stop();
}

// Reached from the arrival timer, from the idle check and at the end of handleUntil(). Without
// arrivals it does nothing, so extra calls do no harm.
void FleetLink::storeWhenIdle() {
    if (client_->arrivals() == 0) return;
    if (host_.alive() && !host_.page().Leerlauf()) {
        // A busy page is asked again every kIdleCheckMs of the scheduler's time. The stored id
        // keeps further arrivals from starting a second check.
        if (!idleCheck_)
            idleCheck_ = environment_.scheduler().start(kIdleCheckMs, [this] { storeWhenIdle(); });
        return;
    }
    if (idleCheck_) environment_.scheduler().cancel(*idleCheck_);
    idleCheck_.reset();
    // Stored and presented in one step: the page's own write-back never holds a copy of a
    // definition older than the database's.
    if (client_->storeArrivals() && host_.alive()) host_.page().DefinitionenNeuLaden();
}

bool FleetLink::sync(int ms) {
    client_->beginSync();
    return handleUntil([this] { return client_->settled(); }, ms);
}

// The count runs from the start and not from this call: with two already received, a count of 3
// waits for one more.
bool FleetLink::awaitReceived(std::size_t count, int ms) {
    return handleUntil([this, count] { return client_->receivedFromOthers() >= count; }, ms);
}

std::vector<fleet::PanelStatus> FleetLink::readLine(int ms) {
    client_->followLine(true);
    client_->beginSync();
    handleUntil(
        [this] {
            // Offline ends the wait early, as no answer can come then; on a timeout the line holds
            // the panels known so far.
            return client_->roundTripDone() || client_->state() == fleet::LinkState::Offline;
        },
        ms);
    // Copied before following stops, so the result does not depend on what the client keeps
    // afterwards.
    std::vector<fleet::PanelStatus> line = client_->panels();
    client_->followLine(false);
    return line;
}

// Runs the Qt event loop by hand, with a pause of 1 ms between passes, against the steady clock,
// so that a change of the wall clock cannot stretch or cut the wait. With `ms` at 0 no events are
// handled, but arrivals already waiting are still stored if the page is idle.
bool FleetLink::handleUntil(const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    storeWhenIdle();
    // Asked anew after storing, so a condition met in the last pass counts even when the time has
    // run out. True does not say that the arrivals are stored: a busy page leaves them to the idle
    // check.
    return done();
}

}  // namespace velkaro::app
