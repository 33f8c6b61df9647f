// SPDX-License-Identifier: MIT
// Applying what the operator set: the date check, the system clock, the host's variables,
// the presets ini file and, with a line display, the project ini file.

#include <algorithm>
#include <vector>

#include "base/int16.h"
#include "common/guard.h"
#include "host/platform.h"
#include "panel/preset_items.h"
#include "panel/process_variables.h"
#include "panel/velkaro.h"
#include "storage/ini_model.h"

namespace velkaro {

namespace {

bool isLeapYear(int Jahr) {
    return (Jahr % 4 == 0 && Jahr % 100 != 0) || Jahr % 400 == 0;
}

// Whether day, month and year name a day of the calendar.
bool GueltigesDatum(int Tag, int Monat, int Jahr) {
    switch (Monat) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return Tag > 0 && Tag < 32;
        case 4:
        case 6:
        case 9:
        case 11:
            return Tag > 0 && Tag < 31;
        case 2:
            return Tag > 0 && Tag < (isLeapYear(Jahr) ? 30 : 29);
        default:
            return false;
    }
}

constexpr const char* kPresetsIni = "C:\\MorvekPresets.ini";
constexpr const char* kProjectIni = "Parameter\\Program.ini";
constexpr const char* kSection = "Project";

}  // namespace

void Velkaro::WerteSchreiben() {
    Guard g("WerteSchreiben");
    host::SystemClock& uhr = host::platform().clock();
    auto wert = [&](int index) { return element(Sollwert, index).value(); };
    auto zahl = [&](int index) { return wert(index).toInteger(); };
    auto sprachausgabe = [&] { return Variant(wert(Sprachwiederholung).toDouble() > 0); };
    // What could not be applied; the operator is told, and the changes stay pending.
    std::vector<host::NotApplied> nichtUebernommen;
    auto teil = [&](host::NotApplied part, bool gelungen) {
        if (!gelungen && std::ranges::find(nichtUebernommen, part) == nichtUebernommen.end())
            nichtUebernommen.push_back(part);
    };
    // A setting that a variable did not take is kept out of the presets file as well, so
    // that the file never holds what the machine does not.
    bool variableRefused = false;
    auto verweigert = [&] {
        variableRefused = true;
        teil(host::NotApplied::Variables, false);
    };
    // The variables are written together once all are known, so that the machine takes
    // its registers in as few requests as it can; each failure is reported on its own.
    std::vector<host::VariableWrite> schreibliste;
    auto schreiben = [&](const char* name, auto wert) {
        Variant value;
        if (g([&] { value = wert(); })) {
            schreibliste.push_back({name, value, std::nullopt});
        } else {
            verweigert();
        }
    };

    if (g.test([&] { return DatumZeitGeaendert; })) {
        std::int16_t tag = 0, monat = 0, jahr = 0;
        g([&] { tag = zahl(Tag); });
        g([&] { monat = zahl(Monat); });
        g([&] { jahr = zahl(Jahr); });
        if (g.test([&] { return !GueltigesDatum(tag, monat, jahr); })) {
            g([&] { host::platform().messages().show(VWLanguage->text(OcxName + ".100")); });
            return;
        }
        // Only what the operator entered is taken from the inputs; the rest of the moment
        // is the clock's now, so that time spent on the page is not lost. The time first:
        // at 23:59:59 a date set first could roll on before the time is set.
        teil(host::NotApplied::Clock, g([&] { uhr.set(Eingestellt(uhr.now(), Stunde, Sekunde)); }));
        teil(host::NotApplied::Clock, g([&] { uhr.set(Eingestellt(uhr.now(), Tag, Jahr)); }));
    }

    g([&] { Geaendert = false; });
    TastenZehnUndElfNormal(g);

    schreiben("Ch-1.param_client<.sprache>", [&] { return AnzeigeSprache; });
    teil(host::NotApplied::Variables, g([&] { VWLanguage->setLanguage(AnzeigeSprache); }));
    schreiben("Ch-1.param_client<.arabisch>", [&] { return std::int16_t(AnzeigeSprache == 1025); });
    schreiben("Ch-1.param_client<.hsprache>", [&] { return HeaderSprache; });
    schreiben("Ch-1.param_client<.hintergrundgrafik>",
              [&] { return element(Schalter, 3).zustand(); });
    schreiben("Ch-1.param_client<.sprachwiederholung>", [&] { return wert(Sprachwiederholung); });
    schreiben("Ch-1.param_client<.sprachausgabe>", sprachausgabe);
    schreiben("Ch-1.param_client<.formatdatum>", [&] { return DatumFormat; });

    if (g.test([&] { return LinienDisplay; })) {
        g([&] { LinienGruppe = element(Schalter, Liniengruppe).zustand(); });
        g([&] { SprungFehler = element(Schalter, SprungNeueFehler).zustand(); });
        g([&] { SprungWarnung = element(Schalter, SprungNeueWarnungen).zustand(); });
        schreiben("parameter<.liniendis_grou>", [&] { return LinienGruppe; });
        schreiben("Ch-1.int_linie<.li_b_sprung>",
                  [&] { return std::int16_t((SprungFehler ? 1 : 0) + (SprungWarnung ? 2 : 0)); });
    }

    if (!g([&] { writeVariables(schreibliste); })) verweigert();
    for (const host::VariableWrite& geschrieben : schreibliste) {
        if (!geschrieben.failure) continue;
        g.report(*geschrieben.failure);
        verweigert();
    }

    bool geschrieben = false;
    if (!variableRefused) {
        g([&] { OpenIni(kPresetsIni, false, false, g.procedure()); });
        g([&] { OutputIni(AnzeigeSprache, kSection, "Language"); });
        g([&] { OutputIni(HeaderSprache, kSection, "HeaderLanguage"); });
        g([&] { OutputIni(element(Schalter, 3).zustand(), kSection, "BackgroundOnOff"); });
        g([&] { OutputIni(wert(Sprachwiederholung), kSection, "RepititionRateOfVoiceMessage"); });
        g([&] { OutputIni(sprachausgabe(), kSection, "VoiceMessageOnOff"); });
        g([&] { OutputIni(DatumFormat, kSection, "FormatOfDate"); });
        g([&] { geschrieben = CloseIni(g.procedure()); });
    }
    teil(host::NotApplied::PresetsFile, geschrieben);

    geschrieben = false;
    g([&] { OpenIni(kProjectIni, true, true, g.procedure()); });
    if (g.test([&] { return LinienDisplay; })) {
        g([&] { OutputIni(std::int16_t(LinienGruppe), kSection, "WithLineDisplayGroup"); });
        g([&] { OutputIni(std::int16_t(SprungFehler), kSection, "AutoJumpAlarms"); });
        g([&] { OutputIni(std::int16_t(SprungWarnung), kSection, "AutoJumpWarnings"); });
    }
    g([&] { geschrieben = CloseIni(g.procedure()); });
    if (LinienDisplay) teil(host::NotApplied::ProjectFile, geschrieben);

    g([&] { Header->setSprachen(AnzeigeSprache, HeaderSprache); });
    if (nichtUebernommen.empty()) {
        g([&] { EingabeDarstellen(false); });
        g([&] { FußzeileFreigabe(true); });
        return;
    }
    // Something failed: the operator is told what, and every change stays pending (marked,
    // OK and ESC armed), so that OK can try again or ESC bring back what is stored.
    g([&] { host::platform().notices().notApplied(nichtUebernommen); });
    g([&] { EingabeDarstellen(true); });
    g([&] { FußzeileFreigabe(false); });
    g([&] { Eingabemaske_EingabeAenderung(); });
}

host::DateTime Velkaro::Eingestellt(host::DateTime jetzt, int von, int bis) const {
    auto zahl = [&](int index) { return element(Sollwert, index).value().toInteger(); };
    int* teile[] = {&jetzt.day,  &jetzt.month,  &jetzt.year,
                    &jetzt.hour, &jetzt.minute, &jetzt.second};
    for (int item = von; item <= bis; ++item) {
        if (DatumZeitEingegeben.at(item)) *teile[item - Tag] = zahl(item);
    }
    return jetzt;
}

}  // namespace velkaro
