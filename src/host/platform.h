// SPDX-License-Identifier: MIT
#pragma once
// The services of the host that the component reaches, installed once by the application
// (or by a test) before a control is created.

#include "host/database.h"
#include "host/definition_observer.h"
#include "host/error_report.h"
#include "host/picture.h"
#include "host/services.h"

namespace velkaro::host {

struct Services {
    VariableService* variables = nullptr;
    ProjectService* project = nullptr;
    MessageBoxes* messages = nullptr;
    Notices* notices = nullptr;
    FileSystem* files = nullptr;
    ProfileReader* profiles = nullptr;
    PictureLoader* pictures = nullptr;
    Screen* screen = nullptr;
    ModuleInfo* modules = nullptr;
    SystemClock* clock = nullptr;
    ErrorReportFactory* errorReports = nullptr;
    Databases* databases = nullptr;
    DefinitionObserver* definitions = nullptr;
};

// Each accessor throws Failure 91 (object not set) when its service is not installed.
class Platform {
  public:
    VariableService& variables() const;
    ProjectService& project() const;
    MessageBoxes& messages() const;
    Notices& notices() const;
    FileSystem& files() const;
    ProfileReader& profiles() const;
    PictureLoader& pictures() const;
    Screen& screen() const;
    ModuleInfo& modules() const;
    SystemClock& clock() const;
    ErrorReportFactory& errorReports() const;
    Databases& databases() const;
    // Tells the definition observer, when one is installed, what a write-back stored.
    void definitionsWritten(const std::vector<DefinitionWrite>& written) const;

    Services services;
};

Platform& platform();

// Installs `services` for the lifetime of the scope and restores the previous ones after.
class PlatformScope {
  public:
    explicit PlatformScope(const Services& services);
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

  private:
    Services previous_;
};

}  // namespace velkaro::host
