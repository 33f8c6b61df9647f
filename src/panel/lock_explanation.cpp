// SPDX-License-Identifier: MIT
// A locked input says why: a touch on it shows the runtime's notice of the access level
// its setting needs, for two seconds; the touch changes nothing and opens nothing.

#include "common/guard.h"
#include "host/platform.h"
#include "panel/preset_items.h"
#include "panel/velkaro.h"

namespace velkaro {

bool Velkaro::SperreErklaeren(Guard& g, int Zeile) {
    // An input disabled while a dialog is open is not locked by the level: its touch goes on
    // to what lies beneath, as before.
    if (g.test([&] { return !Leerlauf() || !ZeileGesperrt(Zeile); })) return false;
    g([&] { host::platform().notices().settingLocked(NoetigeStufe(Zeile)); });
    return true;
}

bool Velkaro::Sollwert_LockedTouch(std::int16_t Index) {
    Guard g("Sollwert_LockedTouch");
    return SperreErklaeren(g, Index);
}

bool Velkaro::Schalter_LockedTouch(std::int16_t Index) {
    Guard g("Schalter_LockedTouch");
    return SperreErklaeren(g, Index);
}

bool Velkaro::FormatDatum_LockedTouch() {
    Guard g("FormatDatum_LockedTouch");
    return SperreErklaeren(g, Datumsformat);
}

bool Velkaro::SprachAuswahl_LockedTouch() {
    Guard g("SprachAuswahl_LockedTouch");
    return SperreErklaeren(g, Anzeigesprache);
}

}  // namespace velkaro
