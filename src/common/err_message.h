// SPDX-License-Identifier: MIT
#pragma once
// ErrMessage: the one error-report routine. It forwards each report to the HMI's
// error-report component (FehlerMelder), creating it on demand; a terminating control
// closes it. It shows and writes nothing itself and never fails towards its caller.

#include <string>

#include "base/registration.h"

namespace velkaro {

void ErrMessage(double Fehlernummer, const std::string& Beschreibung,
                const std::string& Fehlerquelle, const std::string& Prozedur);

// The report text that goes with each report: "###U:### ###B:false### ###F:0###" followed
// by the procedure name.
std::string Berichtstext(const std::string& Prozedur);

// How a terminating control treats a failing "CloseMe".
enum class CloseFailures { Ignore, Report };

// Closing by a terminating control: if FehlerMelder exists, its "CloseMe" is called and it
// is released. With CloseFailures::Report a failure is reported under `Prozedur`.
void FehlerMelderSchliessen(CloseFailures failures, const std::string& Prozedur);

// True while the error-report component exists; scripts read it as FehlerMelder.
bool FehlerMelderVorhanden();
VELKARO_COMPONENT_VALUE(FehlerMelder, Number, FehlerMelderVorhanden());

}  // namespace velkaro
