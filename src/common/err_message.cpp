// SPDX-License-Identifier: MIT
#include "common/err_message.h"

#include <memory>

#include "base/failure.h"
#include "common/guard.h"
#include "host/error_report.h"
#include "host/platform.h"

namespace velkaro {

namespace {
// Component-wide: one error-report component for all instances of all four controls.
std::unique_ptr<host::ErrorReport> FehlerMelder;
}  // namespace

std::string Berichtstext(const std::string& Prozedur) {
    const std::string U, B = "false", F = "0";
    return "###U:" + U + "### ###B:" + B + "### ###F:" + F + "###" + Prozedur;
}

void ErrMessage(double Fehlernummer, const std::string& Beschreibung,
                const std::string& Fehlerquelle, const std::string& Prozedur) {
    try {
        bool createdNow = false;
        if (!FehlerMelder) {
            FehlerMelder = host::platform().errorReports().create();
            createdNow = true;
        }
        double nummer = Fehlernummer;
        std::string beschreibung = Beschreibung, quelle = Fehlerquelle;
        FehlerMelder->ErrMessage(nummer, beschreibung, quelle, Berichtstext(Prozedur), createdNow);
    } catch (...) {
        // A report that cannot be delivered is dropped; the caller carries on.
    }
}

void FehlerMelderSchliessen(CloseFailures failures, const std::string& Prozedur) {
    if (!FehlerMelder) return;
    try {
        FehlerMelder->CloseMe();
    } catch (const Failure& failure) {
        // Reported while the component is still held, as the old runtime did, then released.
        if (failures == CloseFailures::Report) Guard(Prozedur).report(failure);
    } catch (...) {
    }
    FehlerMelder.reset();
}

bool FehlerMelderVorhanden() {
    return FehlerMelder != nullptr;
}

void Guard::report(const Failure& failure) const {
    ErrMessage(failure.number, failure.description, failure.source, procedure_);
}

}  // namespace velkaro
