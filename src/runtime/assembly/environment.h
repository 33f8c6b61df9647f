// SPDX-License-Identifier: MIT
#pragma once
// The runtime's services assembled for one run of the panel: in a window (real time, modal
// message boxes, a simulated clock kept in the state directory or the real one) or from a
// script (virtual time, recorded message boxes, the simulated clock).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/platform.h"
#include "runtime/access/access_control.h"
#include "runtime/core/error_report_log.h"
#include "runtime/core/notices.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/shown_log.h"
#include "runtime/core/text_catalogue.h"
#include "runtime/core/variable_store.h"
#include "runtime/fleet/definition_observer.h"
#include "runtime/fleet/fleet_settings.h"
#include "runtime/journal/journal.h"
#include "runtime/machine/process_variables.h"
#include "runtime/widgets/controls/control_context.h"
#include "runtime/widgets/operator_interface.h"

namespace velkaro::runtime {

enum class RunMode { Window, Script };
enum class ClockKind { Simulated, Real };

struct EnvironmentOptions {
    std::string projectDir;  // the HMI project; "" for the current directory
    std::string driveC;      // where "C:\" lies (created); "" for <stateDir>/drive-c
    // Error-report log and simulated clock: a given directory is created and kept; ""
    // gives a fresh temporary directory that goes with the Environment.
    std::string stateDir;
    RunMode mode = RunMode::Script;
    ClockKind clock = ClockKind::Simulated;  // a script run always uses the simulated clock
};

// The project's "velkaro-project.ini" gives the access protection and the process
// variables' defaults (docs/runtime-services.md), over which the variables retained in a
// kept state directory are restored; the texts start in the language of
// "Ch-1.param_client<.sprache>" if it holds a number, else 1031; a text catalogue that
// cannot be read leaves texts().error() set.
class Environment {
  public:
    // Throws std::runtime_error when a fresh state directory cannot be made.
    explicit Environment(EnvironmentOptions options);
    virtual ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    const EnvironmentOptions& options() const;
    // The services to install with host::PlatformScope.
    host::Services services();

    // The store of every variable's value.
    VariableStore& variables();
    // The process-variable service that the page reaches through services(): it retains
    // what the page writes when the run keeps its state directory (a window run, or a
    // script run given one).
    ProcessVariables& processVariables();
    // The machine that the project binds variables to, or nullptr when it names none.
    machine::Machine* machine();
    // Why the retained variables' file was set aside at the start; "" when it was read.
    std::string retainedVariablesError() const;
    TextCatalogue& texts();
    // The full path of the project's text catalogue.
    std::string textCataloguePath();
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
    host::Screen& screen();
    host::PictureLoader& pictures();

    // What the runtime's controls are handed of the run.
    ControlContext controlContext();
    // The state of the operator's interface: pending changes, operator actions, which
    // controls record their drawing.
    OperatorInterface& operatorInterface();

    // The project's fleet settings, completed, or nullptr when the project has none (or
    // unusable ones, reported on standard error as the file's other faults are).
    const fleet::FleetSettings* fleetSettings() const;
    // With fleet settings, the definitions database service watched for stored edits (the
    // one services() hands out); otherwise nullptr.
    fleet::DefinitionObserver* definitionObserver();
    // The run's state directory, and the full path of a file of its own in it.
    const std::string& stateDirectory() const;
    std::string stateFile(const std::string& name) const;

    // Message boxes shown since the last call (script runs record them).
    std::vector<std::string> takeMessages();
    // The runtime's notices to the operator since the last call (every run records them).
    std::vector<std::string> takeNotices();
    // The runtime's notices to the operator: the one shown now, and where they are shown.
    OperatorNotices& notices();
    // Every error report, message box and notice of the run as it comes (a window run's
    // desk preview follows it).
    ShownLog& shown();
    // Error reports received since the last call; all of them are also in errorLogPath().
    std::vector<ErrorRecord> takeErrors();
    // The most recent reports of this run (ErrorReportLog::kKeptReports at least), for the
    // window's error view.
    const std::vector<ErrorRecord>& allErrors() const;
    std::string errorLogPath() const;
    // The journal of what the page changed through the services (variables, ini files,
    // database rows), kept in the state directory or, by the project's setting, in the
    // project.
    Journal& journal();
    // True while an instance of the error-report component is open.
    bool holdsOpenErrorReports() const;
    // Who is logged in and the access level that follows, as [Access] of the project's
    // settings says; logins and logouts are journalled, a users file that cannot be used is
    // an error report.
    access::AccessControl& access();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velkaro::runtime
