#include "app/component_environment.h"

#include "common/err_message.h"
#include "host/platform.h"

namespace velkaro::app {

namespace {

// The error-report component opened for the report is closed again, so that the
// component's own first report is still its first.
void reportTextCatalogueError(runtime::Environment& environment) {
    const std::string& error = environment.texts().error();
    if (error.empty()) return;
    const bool opensComponent = !FehlerMelderVorhanden();
    host::PlatformScope scope(environment.services());
    ErrMessage(
        53, "Text catalogue '" + environment.textCataloguePath() + "' can not be opened: " + error,
        "VisiWin.Texts", "TextCatalogue");
    if (opensComponent) FehlerMelderSchliessen(CloseFailures::Ignore, "TextCatalogue");
}

}  // namespace

ComponentEnvironment::ComponentEnvironment(runtime::EnvironmentOptions options)
    : runtime::Environment(std::move(options)) {
    reportTextCatalogueError(*this);
}

ComponentEnvironment::~ComponentEnvironment() {
    // The component keeps its error-report instance across controls; one of ours must not
    // outlive the log it writes to.
    if (holdsOpenErrorReports() && FehlerMelderVorhanden()) {
        FehlerMelderSchliessen(CloseFailures::Ignore, "");
    }
}

}  // namespace velkaro::app
