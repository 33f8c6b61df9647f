// Applying what the operator set: the date check, the system clock, the host's variables,
// the presets ini file and, with a line display, the project ini file.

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

    if (g.test([&] { return DatumZeitGeaendert; })) {
        std::int16_t tag = 0, monat = 0, jahr = 0;
        g([&] { tag = zahl(Tag); });
        g([&] { monat = zahl(Monat); });
        g([&] { jahr = zahl(Jahr); });
        if (g.test([&] { return !GueltigesDatum(tag, monat, jahr); })) {
            g([&] { host::platform().messages().show(VWLanguage->text(OcxName + ".100")); });
            return;
        }
        g([&] {
            host::DateTime zeit = uhr.now();
            zeit.hour = zahl(Stunde), zeit.minute = zahl(Minute), zeit.second = zahl(Sekunde);
            uhr.set(zeit);
        });
        g([&] {
            host::DateTime datum = uhr.now();
            datum.year = zahl(Jahr), datum.month = zahl(Monat), datum.day = zahl(Tag);
            uhr.set(datum);
        });
    }

    g([&] { Geaendert = false; });
    TastenZehnUndElfNormal(g);

    g([&] { writeVariable("Ch-1.param_client<.sprache>", AnzeigeSprache); });
    g([&] { VWLanguage->setLanguage(AnzeigeSprache); });
    g([&] { writeVariable("Ch-1.param_client<.arabisch>", std::int16_t(AnzeigeSprache == 1025)); });
    g([&] { writeVariable("Ch-1.param_client<.hsprache>", HeaderSprache); });
    g([&] {
        writeVariable("Ch-1.param_client<.hintergrundgrafik>", element(Schalter, 3).zustand());
    });
    g([&] { writeVariable("Ch-1.param_client<.sprachwiederholung>", wert(Sprachwiederholung)); });
    g([&] { writeVariable("Ch-1.param_client<.sprachausgabe>", sprachausgabe()); });
    g([&] { writeVariable("Ch-1.param_client<.formatdatum>", DatumFormat); });

    if (g.test([&] { return LinienDisplay; })) {
        g([&] { LinienGruppe = element(Schalter, Liniengruppe).zustand(); });
        g([&] { SprungFehler = element(Schalter, SprungNeueFehler).zustand(); });
        g([&] { SprungWarnung = element(Schalter, SprungNeueWarnungen).zustand(); });
        g([&] { writeVariable("parameter<.liniendis_grou>", LinienGruppe); });
        g([&] {
            writeVariable("Ch-1.int_linie<.li_b_sprung>",
                          std::int16_t((SprungFehler ? 1 : 0) + (SprungWarnung ? 2 : 0)));
        });
    }

    g([&] { OpenIni(kPresetsIni, false, false, g.procedure()); });
    g([&] { OutputIni(AnzeigeSprache, kSection, "Language"); });
    g([&] { OutputIni(HeaderSprache, kSection, "HeaderLanguage"); });
    g([&] { OutputIni(element(Schalter, 3).zustand(), kSection, "BackgroundOnOff"); });
    g([&] { OutputIni(wert(Sprachwiederholung), kSection, "RepititionRateOfVoiceMessage"); });
    g([&] { OutputIni(sprachausgabe(), kSection, "VoiceMessageOnOff"); });
    g([&] { OutputIni(DatumFormat, kSection, "FormatOfDate"); });
    g([&] { CloseIni(g.procedure()); });

    g([&] { OpenIni(kProjectIni, true, true, g.procedure()); });
    if (g.test([&] { return LinienDisplay; })) {
        g([&] { OutputIni(std::int16_t(LinienGruppe), kSection, "WithLineDisplayGroup"); });
        g([&] { OutputIni(std::int16_t(SprungFehler), kSection, "AutoJumpAlarms"); });
        g([&] { OutputIni(std::int16_t(SprungWarnung), kSection, "AutoJumpWarnings"); });
    }
    g([&] { CloseIni(g.procedure()); });

    g([&] { Header->setSprachen(AnzeigeSprache, HeaderSprache); });
    g([&] { EingabeDarstellen(false); });
    g([&] { FußzeileFreigabe(true); });
}

}  // namespace velkaro
