// SPDX-License-Identifier: MIT
#include "runtime/assembly/environment.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "base/failure.h"
#include "base/indexed_name.h"
#include "runtime/access/access_settings.h"
#include "runtime/access/level_variables.h"
#include "runtime/access/users_file.h"
#include "runtime/assembly/machine_protocols.h"
#include "runtime/core/drive_files.h"
#include "runtime/core/file_system.h"
#include "runtime/core/journal_stream.h"
#include "runtime/core/module_info.h"
#include "runtime/core/notices.h"
#include "runtime/core/profile_reader.h"
#include "runtime/core/project_directory.h"
#include "runtime/core/project_settings.h"
#include "runtime/core/retained_variables.h"
#include "runtime/core/shown_log.h"
#include "runtime/core/simulated_clock.h"
#include "runtime/core/sqlite_database.h"
#include "runtime/journal/journal_settings.h"
#include "runtime/journal/journaled_clock.h"
#include "runtime/journal/journaled_databases.h"
#include "runtime/journal/journaled_definitions.h"
#include "runtime/journal/journaled_files.h"
#include "runtime/journal/journaled_variables.h"
#include "runtime/machine/process_variables.h"
#include "runtime/timedated/system_clock_real.h"
#include "runtime/widgets/message_boxes.h"
#include "runtime/widgets/pictures/picture_cache.h"
#include "runtime/widgets/pictures/picture_loader.h"
#include "runtime/widgets/screen.h"

namespace velkaro::runtime {

namespace fs = std::filesystem;

namespace {

// Names inside the state directory, except that the journal's may go under the project instead, as
// startJournal() decides.
constexpr const char* kErrorLogFile = "error-reports.log";
constexpr const char* kClockOffsetFile = "simulated-clock";
constexpr const char* kDriveCDirectory = "drive-c";
constexpr const char* kJournalFile = "velkaro-journal.db";
constexpr const char* kPanelIdentityFile = "panel-id";
constexpr const char* kTextCatalogue = "Program\\Texts.db";
constexpr const char* kLanguageVariable = "Ch-1.param_client<.sprache>";
constexpr std::int16_t kDefaultLanguage = 1031;
// The number of the report that the users file cannot be used: a file access error.
constexpr int kAccessFailure = 75;

// Milliseconds of wall time since 1970. It follows changes of the system's clock, so it can jump
// and is no measure of elapsed time.
std::int64_t realTimeMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string freshTemporaryDirectory() {
    // mkdtemp() overwrites the six X in place, so the pattern has to be a string of its own;
    // afterwards it holds the name of the directory made.
    std::string pattern = (fs::temp_directory_path() / "velkaro-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary state directory in " +
                                 fs::temp_directory_path().string());
    }
    return pattern;
}

// Gives the path back even when the directory could not be made, so that it can be used inside the
// constructor's initializers.
std::string createdDirectory(const std::string& path) {
    std::error_code ignored;  // a directory that cannot be made fails where it is used
    fs::create_directories(path, ignored);
    return path;
}

// Says at the start, once, that the reports will not reach their log; each report's write
// is refused all the same, without waiting on a FIFO.
void warnOfAnUnusableLog(const std::string& path) {
    try {
        refuseNoNormalFile(path);
    } catch (const Failure& failure) {
        std::cerr << "velkaro-panel: " << failure.description << "; error reports are not logged\n";
    }
}

// The language the page starts in: the language variable's number, if it holds one.
std::int16_t initialLanguage(host::VariableService& variables) {
    Variant value;
    try {
        value = variables.read(kLanguageVariable);
    } catch (const Failure&) {
        return kDefaultLanguage;  // never written, or the machine's value is unreadable
    }
    // Only numbers count. A value of another type gives the default, as does a number that
    // toInteger() refuses with a Failure.
    switch (value.type()) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Byte:
            try {
                return value.toInteger();
            } catch (const Failure&) {
                return kDefaultLanguage;
            }
        default:
            return kDefaultLanguage;
    }
}

// The journal's name of what happened at the panel's door.
Access journalAccess(access::AccessEvent::What what) {
    // Has no default, so that a compiler can warn when an event is added without a journal name. A
    // value that no case names is recorded as Refused.
    switch (what) {
        case access::AccessEvent::What::Login:
            return Access::Login;
        case access::AccessEvent::What::Logout:
            return Access::Logout;
        case access::AccessEvent::What::IdleLogout:
            return Access::IdleLogout;
        case access::AccessEvent::What::Refused:
            return Access::Refused;
        case access::AccessEvent::What::Lockout:
            return Access::Lockout;
    }
    return Access::Refused;
}

// Message boxes that enter the run's log of what was shown as they are shown.
class LoggedMessageBoxes : public host::MessageBoxes {
  public:
    LoggedMessageBoxes(std::unique_ptr<host::MessageBoxes> boxes, ShownLog& log)
        : boxes_(std::move(boxes)), log_(log) {}
    // The entry is made before the box is shown, so it does not depend on when, or whether, show()
    // returns.
    void show(const std::string& text) override {
        log_.add(ShownKind::MessageBox, text);
        boxes_->show(text);
    }

  private:
    std::unique_ptr<host::MessageBoxes> boxes_;
    // Not owned. Impl declares the log before the message boxes, so the boxes go first when it is
    // destroyed.
    ShownLog& log_;
};

std::string shownText(const ErrorRecord& report) {
    return formatNumber(report.number) + " " + report.description + " (" + report.source + ")";
}

}  // namespace

// Owns the parts of a run and wires them together. Many parts hold references to others, so both
// the order of the members and the order of the steps in the constructor matter. Several callbacks
// capture `this`, so the object must stay where it was made; Environment keeps it behind a
// pointer.
struct Environment::Impl {
    // The initializers run in the order of the members: ownsStateDir needs the options, stateDir
    // needs ownsStateDir, and the project needs stateDir for its default drive C. The body runs
    // after all members exist, so it may use those declared further down, such as `files`.
    explicit Impl(EnvironmentOptions given)
        : options(std::move(given)),
          ownsStateDir(options.stateDir.empty()),
          stateDir(ownsStateDir ? freshTemporaryDirectory() : createdDirectory(options.stateDir)),
          project(options.projectDir.empty() ? "." : options.projectDir,
                  createdDirectory(options.driveC.empty()
                                       ? (fs::path(stateDir) / kDriveCDirectory).string()
                                       : options.driveC),
                  true) {
        // Either branch sets the scheduler, clock, message boxes and screen. The steps below rely
        // on all four, the error log on the clock first of all.
        if (options.mode == RunMode::Script) {
            startScriptRun();
        } else {
            startWindowRun();
        }
        // A window run is what a panel runs, under systemd: its reports go to the journal too.
        errorLog = std::make_shared<ErrorReportLog>(
            stateFile(kErrorLogFile), *clock,
            options.mode == RunMode::Window ? LogEcho::StandardError : LogEcho::None);
        shown.emplace(*clock);
        // Set before the settings, the journal and the access are started, so that reports from
        // those steps enter the log of what was shown too.
        errorLog->setObserver([this](const ErrorRecord& report) {
            shown->add(ShownKind::ErrorReport, shownText(report));
        });
        // Moving the boxes into the wrapper does not move the object itself, so recordedMessages
        // still points to the recorder.
        messages = std::make_unique<LoggedMessageBoxes>(std::move(messages), *shown);
        warnOfAnUnusableLog(errorLog->path());
        errorReports = std::make_unique<ErrorReportComponent>(errorLog);
        // The order from here on is fixed. The settings bring the machine, which the retained
        // variables need to know what is bound. These create processVariables, which the journal
        // and the starting language use. Access comes last, since it needs the notices, the texts
        // and the journal.
        const ProjectSettings settings = applyProjectSettings();
        restoreRetainedVariables();
        startJournal(settings.journal);
        texts = TextCatalogue(project.fullPath(kTextCatalogue));
        texts.setLanguage(initialLanguage(*processVariables));
        notices = std::make_unique<OperatorNotices>(texts, *scheduler);
        notices->setObserver(
            [this](const std::string& text) { shown->add(ShownKind::Notice, text); });
        startAccess();
    }

    // Virtual time, the simulated clock running with it, recorded message boxes and the
    // design's scale, so that a script's output does not depend on the machine.
    void startScriptRun() {
        auto virtualScheduler = std::make_unique<VirtualScheduler>();
        // Kept before the move, which leaves virtualScheduler empty.
        virtualTime = virtualScheduler.get();
        scheduler = std::move(virtualScheduler);
        const std::int64_t start = realTimeMs();
        // The real time is taken once, at the start, and only virtual time moves it on: 250 ms of
        // virtual time read as start + 250, however long the script really took. options.clock has
        // no say in a script run.
        clock = std::make_unique<SimulatedClock>(
            [start, time = virtualTime] { return start + time->now(); }, files,
            stateFile(kClockOffsetFile), std::cerr);
        auto recorder = std::make_unique<RecordedMessageBoxes>();
        recordedMessages = recorder.get();
        messages = std::move(recorder);
        screen = std::make_unique<FixedScreen>();
    }

    void startWindowRun() {
        scheduler = makeRealTimeScheduler();
        // The simulated clock of a window run follows the real time at every call, unlike a
        // script's, and has its own file in the state directory.
        if (options.clock == ClockKind::Real) {
            clock = std::make_unique<RealSystemClock>();
        } else {
            clock = std::make_unique<SimulatedClock>(realTimeMs, files, stateFile(kClockOffsetFile),
                                                     std::cerr);
        }
        messages = std::make_unique<ModalMessageBoxes>();
        screen = std::make_unique<PrimaryScreen>();
    }

    // Each part of the runtime reads its own sections of the project's settings.
    ProjectSettings applyProjectSettings() {
        // Faults of the settings are warnings: the run goes on without the lines refused.
        SettingsDiagnostics diagnostics(project.fullPath(kProjectSettingsFile), std::cerr,
                                        standardErrorIsJournal() ? "<4>" : "");
        ProjectSettings settings = readProjectSettings(diagnostics);
        project.setAccessProtection(settings.accessProtection);
        // Written to the plain store, as processVariables does not exist yet. Values restored
        // later go over these defaults.
        for (const auto& [name, value] : settings.variables) variables.write(name, value);
        journalLimits = readJournalSettings(settings.take("Journal"), diagnostics);
        if (settings.has("Fleet"))
            startFleetSettings(fleet::readFleetSettings(settings.take("Fleet"), diagnostics));
        // One of the two sections is enough to connect. Without both, machine stays null, which
        // later steps take to mean that no variable is bound.
        if (settings.has("Machine") || settings.has("Bindings"))
            machine =
                connectMachine(settings.take("Machine"), settings.take("Bindings"), diagnostics);
        accessSettings = access::readAccessSettings(settings.take("Access"), diagnostics);
        // Has to stay behind the last take(), or sections still to be read would count as untaken.
        settings.tellUntaken(diagnostics);
        return settings;
    }

    // The journal observes what the page writes through the services it is given; a journal
    // that cannot be written is an error report of the run.
    void startJournal(JournalPlace place) {
        // A journal in the state directory of a run without --state goes with that directory at
        // the end; one in the project stays.
        const std::string path = place == JournalPlace::Project ? project.fullPath(kJournalFile)
                                                                : stateFile(kJournalFile);
        journal =
            std::make_unique<Journal>(path, panelIdentity(stateFile(kPanelIdentityFile)), *clock,
                                      *processVariables, reporterOf("Journal"), journalLimits);
        journaledClock = std::make_unique<JournaledClock>(*clock, *journal);
        // Wraps processVariables, so writes through it are seen by the journal and still reach the
        // machine and the retained values. startAccess() puts the login's level on top.
        journaledVariables = std::make_unique<JournaledVariables>(*processVariables, *journal);
        journaledFiles = std::make_unique<JournaledFiles>(
            driveFiles, *journal,
            [this](const std::string& path) { return project.projectRelative(path); });
        journaledDatabases = std::make_unique<JournaledDatabases>(databases, *journal);
        journaledDefinitions = std::make_unique<JournaledDefinitions>(definitionWrites, *journal);
    }

    // Only a run that keeps its state retains: a script run without --state starts afresh.
    // A variable bound to the machine takes the machine's value, never a retained one.
    void restoreRetainedVariables() {
        // A temporary state directory is removed at the end of the run, so values kept there could
        // never be restored.
        if (!ownsStateDir) {
            retained.emplace(stateFile(kRetainedVariablesFile), files);
            retained->setReporter(reporterOf("RetainedVariables"));
            for (const auto& [name, value] : retained->restored()) {
                // A project default of 5 with a retained 8 starts the run at 8. For a variable
                // bound to the machine the retained value is passed over.
                if (!machine || !machine->binds(name)) variables.write(name, value);
            }
        }
        // Takes plain pointers, null for a part that the run does not have. Both parts must
        // therefore be settled before this line and stay in place after it.
        processVariables.emplace(variables, retained ? &*retained : nullptr, machine.get());
    }

    // A part's failure that no caller hears of, as an error report of the run under
    // `report`.
    std::function<void(const Failure&)> reporterOf(const char* report) {
        // Keeps the pointer `report` and not a copy of the text, so callers must pass something
        // that outlives the function, as the string literals here do.
        return [this, report](const Failure& failure) {
            try {
                errorLog->record({static_cast<double>(failure.number), failure.description,
                                  failure.source, report, false});
            } catch (const Failure&) {
                // The report is kept for the run even when the log file is not.
            }
        };
    }

    void startFleetSettings(fleet::FleetSettings given) {
        // A reason means that the settings cannot be used. The run goes on, but fleetSettings()
        // and definitionObserver() then give null.
        if (const auto reason = fleet::completeFleetSettings(given, project.fullPath(""))) {
            std::cerr << project.fullPath(kProjectSettingsFile) << ": " << *reason
                      << "; the definitions are not shared\n";
            return;
        }
        fleetSettings = std::move(given);
        definitionObserver = std::make_unique<fleet::DefinitionObserver>(definitionWrites);
    }

    // The run starts at the project's level (its [Variables] default, or the machine's), or at
    // the base level where the project gives none. A login writes the level where the
    // variable lives; with Source=both the page reads the higher of the two.
    void startAccess() {
        const bool bound = machine && machine->binds(access::kLevelVariable);
        // The base level is the last choice: a [Variables] default or a retained value has already
        // put the variable into the store, and a bound one is the machine's. With BaseLevel=2 and
        // none of these, the run starts at 2.
        if (!bound && !variables.contains(access::kLevelVariable))
            variables.write(access::kLevelVariable,
                            Variant(static_cast<std::int16_t>(accessSettings.baseLevel)));
        access::AccessControl::Hooks hooks;
        // Reads as the page does, so with Source=both it gives the higher of the two levels.
        // levelVariables is made only after the access control, so the hook must not be called
        // before startAccess() has ended. Nothing comes back when the level cannot be read.
        hooks.readLevel = [this]() -> std::optional<int> {
            try {
                return levelVariables->read(access::kLevelVariable).toInteger();
            } catch (const Failure&) {
                return std::nullopt;
            }
        };
        // A machine that does not take the level is reported as every failure of the run;
        // the page then reads what the machine holds.
        hooks.setLevel = [this](std::int16_t level) {
            try {
                // Goes to processVariables directly, past the journal's wrapper; logins and
                // logouts reach the journal through the record hook instead.
                processVariables->set(access::kLevelVariable, Variant(level));
            } catch (const Failure& failure) {
                reporterOf("Login")(failure);
            }
        };
        hooks.record = [this](const access::AccessEvent& event) {
            journal->record(accessChange(journalAccess(event.what), event.user,
                                         static_cast<std::int16_t>(event.level)));
        };
        // The reason must not be empty, as its first letter is made a capital: "the users file
        // ..." is reported as "The users file ...". The cast to unsigned char is needed because
        // toupper() is undefined for other negative values.
        hooks.report = [report = reporterOf("Login")](std::string reason) {
            reason.front() =
                static_cast<char>(std::toupper(static_cast<unsigned char>(reason.front())));
            report(Failure(kAccessFailure, reason, "Velkaro.Access"));
        };
        access = std::make_unique<access::AccessControl>(
            accessSettings, project.fullPath(access::kUsersFile), *scheduler, *notices, texts,
            std::move(hooks));
        // The outermost layer: a read goes from here through the journal's wrapper to
        // processVariables.
        levelVariables = std::make_unique<access::LevelVariables>(*journaledVariables, *access);
    }

    // Only joins the names and creates nothing. An absolute name would replace the state
    // directory, as the path operator does.
    std::string stateFile(const std::string& name) const {
        return (fs::path(stateDir) / name).string();
    }

    // Hands out the wrapped variables, files, clock and databases, so that the page's use of them
    // passes the journal. The definitions go out unwrapped: the journal and the fleet's observer
    // are both built on that same object. The pointers are not owned by the caller and hold only
    // while the environment lives.
    host::Services services() {
        host::Services s;
        s.variables = levelVariables.get();
        s.project = &project;
        s.messages = messages.get();
        s.notices = notices.get();
        s.files = journaledFiles.get();
        s.profiles = &profiles;
        s.pictures = &pictures;
        s.screen = screen.get();
        s.modules = &modules;
        s.clock = journaledClock.get();
        s.errorReports = errorReports.get();
        s.databases = journaledDatabases.get();
        s.definitions = &definitionWrites;
        return s;
    }

    EnvironmentOptions options;
    bool ownsStateDir;
    std::string stateDir;
    ProjectDirectory project;
    std::unique_ptr<Scheduler> scheduler;
    // Not owned: points into scheduler in a script run and is null in a window run.
    VirtualScheduler* virtualTime = nullptr;
    // Declared after the scheduler and so destroyed before it, since a script's clock reads the
    // virtual time.
    std::unique_ptr<host::SystemClock> clock;
    std::shared_ptr<ErrorReportLog> errorLog;
    // Optional because it needs the clock, which the constructor's body chooses.
    std::optional<ShownLog> shown;
    std::unique_ptr<ErrorReportComponent> errorReports;
    std::unique_ptr<host::MessageBoxes> messages;
    // Not owned: the recorder lives inside the wrapper held by messages. Null in a window run.
    RecordedMessageBoxes* recordedMessages = nullptr;
    std::unique_ptr<host::Screen> screen;
    VariableStore variables;
    // Must stay above pictures, which is built on it; in the same way driveFiles needs files and
    // project before it.
    QtPictureLoader decoder;
    PictureCache pictures{decoder};
    LoadedModules modules;
    PosixFileSystem files;
    DriveFileSystem driveFiles{files, project};
    ProfileFileReader profiles;
    SqliteDatabases databases;
    DefinitionWrites definitionWrites;
    std::optional<fleet::FleetSettings> fleetSettings;
    std::unique_ptr<fleet::DefinitionObserver> definitionObserver;
    JournalLimits journalLimits;
    std::unique_ptr<Journal> journal;
    std::unique_ptr<JournaledClock> journaledClock;
    std::unique_ptr<JournaledVariables> journaledVariables;
    std::unique_ptr<JournaledFiles> journaledFiles;
    std::unique_ptr<JournaledDatabases> journaledDatabases;
    std::unique_ptr<JournaledDefinitions> journaledDefinitions;
    TextCatalogue texts;
    std::unique_ptr<machine::Machine> machine;
    std::optional<RetainedVariables> retained;
    std::optional<ProcessVariables> processVariables;
    std::unique_ptr<OperatorNotices> notices;
    OperatorInterface operatorInterface;
    access::AccessSettings accessSettings;
    std::unique_ptr<access::AccessControl> access;
    // Holds a reference to the access control, so it is declared after it and destroyed first.
    std::unique_ptr<access::LevelVariables> levelVariables;
};

Environment::Environment(EnvironmentOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

Environment::~Environment() {
    if (impl_->ownsStateDir) {
        // The path is copied because reset() destroys the original. The parts go first, so that
        // none still has files open, or writes one, while the directory is removed. A drive C
        // given in the options lies outside this cleanup unless it was placed in there.
        const std::string stateDir = impl_->stateDir;
        impl_.reset();
        std::error_code ignored;
        fs::remove_all(stateDir, ignored);
    }
}

const EnvironmentOptions& Environment::options() const {
    return impl_->options;
}
host::Services Environment::services() {
    return impl_->services();
}
// The plain store: a write here passes neither the journal nor the machine, which services() does
// reach.
VariableStore& Environment::variables() {
    return impl_->variables;
}
ProcessVariables& Environment::processVariables() {
    return *impl_->processVariables;
}
// Null when the project has neither a [Machine] nor a [Bindings] section.
machine::Machine* Environment::machine() {
    return impl_->machine.get();
}
// Also empty when the run retains nothing, so an empty text does not prove that values were
// restored.
std::string Environment::retainedVariablesError() const {
    return impl_->retained ? impl_->retained->error() : std::string();
}
TextCatalogue& Environment::texts() {
    return impl_->texts;
}
std::string Environment::textCataloguePath() {
    return impl_->project.fullPath(kTextCatalogue);
}
Scheduler& Environment::scheduler() {
    return *impl_->scheduler;
}
// Null in a window run, where time cannot be moved by hand.
VirtualScheduler* Environment::virtualTime() {
    return impl_->virtualTime;
}
// Replaces what the project's settings chose at the start.
void Environment::setAccessProtection(bool on) {
    impl_->project.setAccessProtection(on);
}
std::string Environment::fullPath(const std::string& relativeName) {
    return impl_->project.fullPath(relativeName);
}
std::string Environment::projectRelative(const std::string& fullPath) {
    return impl_->project.projectRelative(fullPath);
}
// The clock itself, without the journal's wrapper that services() gives to the page.
host::SystemClock& Environment::clock() {
    return *impl_->clock;
}
host::Screen& Environment::screen() {
    return *impl_->screen;
}
host::PictureLoader& Environment::pictures() {
    return impl_->pictures;
}

// The arguments go by position. The controls get the plain store here, not the layered variables
// that services() hands to the page.
ControlContext Environment::controlContext() {
    return ControlContext{
        impl_->texts,   impl_->variables, *impl_->scheduler,       impl_->pictures,
        impl_->project, *impl_->screen,   impl_->operatorInterface};
}
OperatorInterface& Environment::operatorInterface() {
    return impl_->operatorInterface;
}

// Null without a [Fleet] section and also when its settings were refused, so callers need only one
// test.
const fleet::FleetSettings* Environment::fleetSettings() const {
    return impl_->fleetSettings ? &*impl_->fleetSettings : nullptr;
}
fleet::DefinitionObserver* Environment::definitionObserver() {
    return impl_->definitionObserver.get();
}
const std::string& Environment::stateDirectory() const {
    return impl_->stateDir;
}
std::string Environment::stateFile(const std::string& name) const {
    return impl_->stateFile(name);
}

// Only a script run records its message boxes; a window run gives an empty list.
std::vector<std::string> Environment::takeMessages() {
    return impl_->recordedMessages ? impl_->recordedMessages->take() : std::vector<std::string>{};
}
std::vector<std::string> Environment::takeNotices() {
    return impl_->notices->take();
}
OperatorNotices& Environment::notices() {
    return *impl_->notices;
}
ShownLog& Environment::shown() {
    return *impl_->shown;
}
std::vector<ErrorRecord> Environment::takeErrors() {
    return impl_->errorLog->take();
}
const std::vector<ErrorRecord>& Environment::allErrors() const {
    return impl_->errorLog->all();
}
Journal& Environment::journal() {
    return *impl_->journal;
}
std::string Environment::errorLogPath() const {
    return impl_->errorLog->path();
}
bool Environment::holdsOpenErrorReports() const {
    return impl_->errorReports->openInstances() > 0;
}
access::AccessControl& Environment::access() {
    return *impl_->access;
}

}  // namespace velkaro::runtime
