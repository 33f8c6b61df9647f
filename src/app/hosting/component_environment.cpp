// SPDX-License-Identifier: MIT
#include "app/hosting/component_environment.h"

#include "common/err_message.h"
#include "host/platform.h"

namespace velkaro::app {

namespace {

// A failure of the runtime's start, reported as the component reports. The error-report
// component opened for the report is closed again, so that the component's own first
// report is still its first.
void reportAtStart(runtime::Environment& environment, std::int32_t number,
                   const std::string& description, const std::string& source,
                   const std::string& procedure) {
    const bool opensComponent = !FehlerMelderVorhanden();
    host::PlatformScope scope(environment.services());
    ErrMessage(number, description, source, procedure);
    if (opensComponent) FehlerMelderSchliessen(CloseFailures::Ignore, procedure);
}

}  // namespace

ComponentEnvironment::ComponentEnvironment(runtime::EnvironmentOptions options)
    : runtime::Environment(std::move(options)) {
    if (const std::string& error = texts().error(); !error.empty()) {
        reportAtStart(*this, 53,
                      "Text catalogue '" + textCataloguePath() + "' can not be opened: " + error,
                      "VisiWin.Texts", "TextCatalogue");
    }
    if (const std::string error = retainedVariablesError(); !error.empty()) {
        reportAtStart(*this, runtime::kRetainedVariablesDamaged, error, runtime::kVariablesSource,
                      "RetainedVariables");
    }
}

ComponentEnvironment::~ComponentEnvironment() {
    // The component keeps its error-report instance across controls; one of ours must not
    // outlive the log it writes to.
    if (holdsOpenErrorReports() && FehlerMelderVorhanden()) {
        FehlerMelderSchliessen(CloseFailures::Ignore, "");
    }
}

}  // namespace velkaro::app
