#pragma once
// The runtime's services assembled for one run of the panel: in a window (real time, modal
// message boxes, a simulated clock kept in the state directory or the real one) or from a
// script (virtual time, recorded message boxes, the simulated clock).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/variant.h"
#include "host/platform.h"
#include "runtime/scheduler.h"
#include "runtime/text_catalogue.h"

namespace velkaro::runtime {

enum class RunMode { Window, Script };
enum class ClockKind { Simulated, Real };

struct EnvironmentOptions {
    std::string projectDir;  // the HMI project
    std::string driveC;      // where "C:\" lies; "" for <stateDir>/drive-c
    std::string stateDir;    // error-report log, simulated clock; "" for a fresh temp dir
    RunMode mode = RunMode::Script;
    ClockKind clock = ClockKind::Simulated;
};

// One error report as the error-report component received it.
struct ErrorRecord {
    double number = 0;
    std::string description;
    std::string source;
    std::string report;
    bool first = false;  // the component was created for this report
};

// The process variables: any name can be written; reading a name never written fails as
// an unknown variable does (Failure). Listeners hear every write of a name.
class VariableStore : public host::VariableService {
public:
    void write(const std::string& name, const Variant& value) override;
    Variant read(const std::string& name) override;
    bool contains(const std::string& name) const;
    int subscribe(const std::string& name, std::function<void(const Variant&)> listener);
    void unsubscribe(int id);

private:
    struct Listener {
        std::string name;
        std::function<void(const Variant&)> call;
    };
    std::vector<std::pair<std::string, Variant>> values_;  // in order of first write
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

class Environment {
public:
    explicit Environment(EnvironmentOptions options);
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    const EnvironmentOptions& options() const;
    // The services to install with host::PlatformScope.
    host::Services services();

    VariableStore& variables();
    TextCatalogue& texts();
    Scheduler& scheduler();
    // Virtual time, or nullptr in a window run.
    VirtualScheduler* virtualTime();

    // The project service's access protection (the project's setting until changed here).
    void setAccessProtection(bool on);
    // The full path of a project-relative Windows name (as the project service gives it).
    std::string fullPath(const std::string& relativeName);
    // A full path inside the project directory as the project-relative name with "/"
    // separators, spelled as on disk; other paths unchanged.
    std::string projectRelative(const std::string& fullPath);

    // The system clock (simulated: set freely, advances with the scheduler's time).
    host::SystemClock& clock();

    // Message boxes shown since the last call (script runs record them).
    std::vector<std::string> takeMessages();
    // Error reports received since the last call; all of them are also in errorLogPath().
    std::vector<ErrorRecord> takeErrors();
    // Every report of this run, for the window's error view.
    const std::vector<ErrorRecord>& allErrors() const;
    std::string errorLogPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velkaro::runtime
