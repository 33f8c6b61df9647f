// SPDX-License-Identifier: MIT
// The date format: its text, the order of the three date inputs and the separator, and
// the click that steps to the next format.

#include "common/guard.h"
#include "common/scaling.h"
#include "panel/preset_items.h"
#include "panel/velkaro.h"

namespace velkaro {

namespace {

// One date format: its text, the design Left of day, month and year and of the two
// separators, and the separator character.
struct DateLayout {
    const char* text;
    float day, month, year, separator1, separator2;
    const char* separator;
};

constexpr DateLayout kDayMonthYear{"DD.MM.YYYY", 6450, 7275, 8100, 7050, 7890, "."};
constexpr DateLayout kYearMonthDay{"YYYY/MM/DD", 8700, 7860, 6450, 7650, 8475, "/"};
constexpr DateLayout kMonthDayYear{"MM-DD-YYYY", 7275, 6450, 8100, 7050, 7875, "-"};

}  // namespace

void Velkaro::FormatDatumAnzeigen() {
    Guard g("FormatDatumAnzeigen");
    const float factor = Skalierung().FaktorX;
    const DateLayout& f = DatumFormat == 1   ? kDayMonthYear
                          : DatumFormat == 2 ? kYearMonthDay
                                             : kMonthDayYear;

    g([&] { FormatDatum->setText(f.text); });
    g([&] { element(Sollwert, 5).setLeft(f.day * factor); });
    g([&] { element(Sollwert, 6).setLeft(f.month * factor); });
    g([&] { element(Sollwert, 7).setLeft(f.year * factor); });
    g([&] { element(DatumTrenn, 1).setLeft(f.separator1 * factor); });
    g([&] { element(DatumTrenn, 2).setLeft(f.separator2 * factor); });
    g([&] { element(DatumTrenn, 1).setCaption(f.separator); });
    g([&] { element(DatumTrenn, 2).setCaption(f.separator); });
}

void Velkaro::FormatDatum_Click() {
    Guard g("FormatDatum_Click");
    if (g.test([&] { return EngineeringModus; })) {
        g([&] { Eingabe(Datumsformat); });
        return;
    }
    g([&] { Geaendert = true; });
    g([&] { FormatDatum->setForeColor(rgb(0, 128, 0)); });
    g([&] {
        DatumFormat = static_cast<std::int16_t>(DatumFormat == 0 ? 1 : DatumFormat == 1 ? 2 : 0);
    });
    g([&] { FormatDatumAnzeigen(); });
    g([&] { FußzeileFreigabe(false); });
    g([&] { Eingabemaske_Eingabefertig(); });
}

}  // namespace velkaro
