// SPDX-License-Identifier: MIT
#include "host/platform.h"

#include "base/failure.h"

namespace velkaro::host {

namespace {
// Hands out the host's services through one shared Platform object. Each accessor passes its
// pointer through required(), which throws objectNotSet for a null one, so callers get a usable
// reference or a failure. PlatformScope exchanges the whole set of services for its own lifetime.
template <class T>
T& required(T* service) {
    if (service == nullptr) throw failures::objectNotSet();
    return *service;
}
}  // namespace

VariableService& Platform::variables() const {
    return required(services.variables);
}
ProjectService& Platform::project() const {
    return required(services.project);
}
MessageBoxes& Platform::messages() const {
    return required(services.messages);
}
Notices& Platform::notices() const {
    return required(services.notices);
}
FileSystem& Platform::files() const {
    return required(services.files);
}
ProfileReader& Platform::profiles() const {
    return required(services.profiles);
}
PictureLoader& Platform::pictures() const {
    return required(services.pictures);
}
Screen& Platform::screen() const {
    return required(services.screen);
}
ModuleInfo& Platform::modules() const {
    return required(services.modules);
}
SystemClock& Platform::clock() const {
    return required(services.clock);
}
ErrorReportFactory& Platform::errorReports() const {
    return required(services.errorReports);
}
Databases& Platform::databases() const {
    return required(services.databases);
}
void Platform::definitionsWritten(const std::vector<DefinitionWrite>& written) const {
    if (services.definitions != nullptr) services.definitions->definitionsWritten(written);
}

Platform& platform() {
    // Constructed on the first call, so it is ready for whichever code asks first.
    static Platform instance;
    return instance;
}

// The current set is kept before the body replaces it; nested scopes must therefore end in reverse
// order.
PlatformScope::PlatformScope(const Services& services) : previous_(platform().services) {
    platform().services = services;
}

PlatformScope::~PlatformScope() {
    platform().services = previous_;
}

}  // namespace velkaro::host
