// SPDX-License-Identifier: MIT
#pragma once
// The panels of a test's line: copies of the demo project made panels of the line ([Fleet]
// with the broker, machine type TX400 and the panel's identity, and further lines of the
// section), run as the real velkaro-panel or in this process, and what a test reads of them
// and publishes to them.

#include <sqlite3.h>

#include <QProcess>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "../page/panel_run.h"
#include "app/hosting/fleet_link.h"
#include "runtime/fleet/shared_definition.h"

namespace velkaro::testing {

inline const DemoProjectCopy& joinLine(const DemoProjectCopy& demo, const std::string& broker,
                                       const std::string& panel, const std::string& extra = "") {
    const auto ini = demo.project() / "velkaro-project.ini";
    writeFile(ini, readFile(ini) + "\n[Fleet]\nBroker=" + broker +
                       "\nMachineType=TX400\nPanel=" + panel + "\n" + extra);
    return demo;
}

// The engineer at level 5 gives the switch "jump to new faults" (item 12, definition
// "sprungfehler", absolute range 0 to 1, level 3 in the demo) the level `pass`.
inline std::string editPass(int pass) {
    return "create\nshow\nclick Fußzeile.Taste(4)\nclick Schalter(12)\ndefinition " +
           std::to_string(pass) + "\ndefinition-close\n";
}

inline constexpr const char* kSetting = "sprungfehler";

// The script that prints the switch's level once the panel has settled with the line.
inline const std::string kSwitchLevel =
    "create\nshow\nfleet-sync\nprint Velkaro.ItemDefs(12).Pass\n";

// A file that only its owner may read, as a password file is kept.
inline std::string secretFile(const TempDir& dir, const std::string& name,
                              const std::string& text) {
    const std::string path = dir.write(name, text);
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return path;
}

inline std::int64_t wallClockNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A panel run as velkaro-panel: a copy of the demo project that shares its definitions,
// with its own state directory kept from run to run.
class Panel {
  public:
    Panel(const std::string& name, const std::string& broker, const std::string& extra = "")
        : name_(name) {
        joinLine(demo_, broker, name, extra);
    }

    PanelResult run(const std::string& script) const { return demo_.run(script); }

    // The script run in the background; its output is read as it comes.
    std::unique_ptr<QProcess> start(const std::string& script) const {
        auto panel = std::make_unique<QProcess>();
        panel->setProgram(VELKARO_PANEL);
        panel->setArguments({"--project", QString::fromStdString(demo_.project().string()),
                             "--script", QString::fromStdString(dir_.write(name_ + ".txt", script)),
                             "--state", QString::fromStdString((demo_.root() / "state").string())});
        panel->start();
        return panel;
    }

    std::filesystem::path project() const { return demo_.project(); }
    std::filesystem::path root() const { return demo_.root(); }

    // The rows of its journal of changes about the setting, "KIND | TARGET | OLD | NEW | SOURCE".
    std::string journal() const {
        sqlite3* db = nullptr;
        sqlite3_open((demo_.root() / "state/velkaro-journal.db").c_str(), &db);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT kind || ' | ' || target || ' | ' || old_value || ' | ' || "
                           "new_value || ' | ' || source FROM journal WHERE target = ? ORDER BY id",
                           -1, &query, nullptr);
        sqlite3_bind_text(query, 1, kSetting, -1, SQLITE_STATIC);
        std::string rows;
        while (sqlite3_step(query) == SQLITE_ROW)
            rows +=
                reinterpret_cast<const char*>(sqlite3_column_text(query, 0)) + std::string("\n");
        sqlite3_finalize(query);
        sqlite3_close(db);
        return rows;
    }

  private:
    std::string name_;
    DemoProjectCopy demo_;
    TempDir dir_;
};

// Reads the process's output until it holds `line`, for at most ten seconds.
inline std::string readUntil(QProcess& process, const std::string& line) {
    std::string out;
    for (int i = 0; i < 100 && out.find(line) == std::string::npos; ++i) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput().toStdString();
    }
    return out;
}

inline std::string finish(QProcess& process) {
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
}

// Pass of a setting in the panel's own database.
inline int storedPass(const Panel& panel, const char* setting = kSetting) {
    sqlite3* db = nullptr;
    sqlite3_open((panel.project() / "Velkaro/Velkaro.mdb").c_str(), &db);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT Pass FROM PRESET_DEFS WHERE var_name = ?", -1, &query, nullptr);
    sqlite3_bind_text(query, 1, setting, -1, SQLITE_STATIC);
    const int pass = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return pass;
}

// A panel of the line in this process, its page created and shown, whose edits take their
// wall time from `clock` (the machine's when none is given).
class PanelInProcess {
  public:
    PanelInProcess(const std::string& broker, const std::string& name,
                   runtime::fleet::FleetClient::WallClock clock = {})
        : environment_(options(joinLine(demo_, broker, name))) {
        host_.create();
        host_.show();
        startLink(std::move(clock));
    }
    ~PanelInProcess() {
        link_.reset();
        host_.terminate();
    }

    // The link (a new one after restartLink).
    app::FleetLink& link() { return *link_; }
    runtime::fleet::FleetClient& client() { return link_->client(); }
    // The link ends, as the panel's run does, and a new one starts on the same state.
    void restartLink(runtime::fleet::FleetClient::WallClock clock) {
        link_.reset();
        startLink(std::move(clock));
    }
    // What the page's write-back tells the fleet when it stored the switch's level `pass`.
    void switchLevelStored(int pass) {
        client().definitionStored({kSetting, 0}, {0, 1, static_cast<std::int16_t>(pass), 0, 1});
    }

  private:
    static runtime::EnvironmentOptions options(const DemoProjectCopy& demo) {
        runtime::EnvironmentOptions options;
        options.projectDir = demo.project().string();
        options.stateDir = (demo.root() / "state").string();
        return options;
    }
    void startLink(runtime::fleet::FleetClient::WallClock clock) {
        link_ = app::FleetLink::startFor(environment_, host_, std::move(clock));
        if (!link_) throw std::runtime_error("the panel does not share its definitions");
    }

    DemoProjectCopy demo_;
    runtime::Environment environment_;
    host::PlatformScope scope_{environment_.services()};
    app::PanelHost host_{environment_};
    std::unique_ptr<app::FleetLink> link_;
};

// A definition of the switch as panel `panel` would publish it, and its topic.
struct Published {
    std::string topic, payload;
};

inline Published switchDefinition(const std::string& panel, int pass,
                                  const runtime::fleet::Version& version,
                                  const runtime::fleet::Version& replaces = {}, double min = 0,
                                  double max = 1) {
    runtime::fleet::SharedDefinition d;
    d.machineType = "TX400";
    d.key = {kSetting, 0};
    d.values = {min, max, static_cast<std::int16_t>(pass), 0, 1};
    d.panel = panel;
    d.time = runtime::fleet::utcTime(version.wallMs);
    d.version = version;
    d.replaces = replaces;
    return {"velkaro/TX400/" + panel + "/definition/sprungfehler/0",
            runtime::fleet::encodeDefinition(d)};
}

}  // namespace velkaro::testing
