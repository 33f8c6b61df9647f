// SPDX-License-Identifier: MIT
#pragma once
// The HMI's error-report component, reached late-bound by the method names "ErrMessage"
// (five arguments) and "CloseMe".

#include <memory>
#include <string>

#include "host/interface.h"

namespace velkaro::host {

class ErrorReport {
  public:
    VELKARO_INTERFACE(ErrorReport);

    // Accepts one report. `createdNow` is true when the component was created for this
    // very report. Throws Failure when the report cannot be taken.
    virtual void ErrMessage(double& Fehlernummer, std::string& Beschreibung,
                            std::string& Fehlerquelle, const std::string& Bericht,
                            bool createdNow) = 0;
    // Closes the component; it is released afterwards. Throws Failure when closing fails.
    virtual void CloseMe() = 0;
};

class ErrorReportFactory {
  public:
    VELKARO_INTERFACE(ErrorReportFactory);

    // Creates an instance of the component. Throws Failure when it cannot be created.
    virtual std::unique_ptr<ErrorReport> create() = 0;
};

}  // namespace velkaro::host
