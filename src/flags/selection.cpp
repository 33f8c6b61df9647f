// SPDX-License-Identifier: MIT
#include "flags/selection.h"

#include <algorithm>

#include "base/panel_look.h"
#include "common/access_protection.h"
#include "common/err_message.h"
#include "common/guard.h"
#include "common/project_files.h"
#include "common/scaling.h"
#include "flags/flag_numbers.h"
#include "flags/language_frame.h"
#include "host/platform.h"
#include "storage/language_catalogue.h"

namespace velkaro {

namespace {

// Runs a panel of four language keys: the constructor creates them, Start_S fills them from the
// flag numbers it is given, and touches end in the NeueSprache or Engineering callback. Fahnen
// holds a slot's flag number and Fahne its key under the same index, from 1. EngineeringAktiv
// decides what a touch on a flag key means. WartetAufAuswahl makes both click handlers return at
// once, from an engineering touch until FlagSelectionFertig is called with Wert true.
const host::Font kKeyFont{kPanelFont, 12};
constexpr Colour kAktiv = rgb(0, 255, 0);

// A slot's key: element 1 to 4, Subscript out of range (9) for any other slot.
host::Key& key(const std::array<host::Key*, 5>& keys, int slot) {
    // Slot 0 lies inside the five-element array but holds a null pointer, so the array's bounds
    // alone would not protect the dereference below.
    if (slot < 1 || slot > 4) throw failures::subscriptOutOfRange();
    return *keys[slot];
}

// The flag picture of `n`, or the empty picture for no flag.
host::PicturePtr FahnenBild(std::int16_t n) {
    return LadeBild(n > 0 ? FahnenBildName(n) : LeerBildName());
}

}  // namespace

Selection::Selection(host::UserControlSite& site)
    : site(site),
      EngineeringTaste(site.createKey({.name = "EngineeringTaste",
                                       .left = 165,
                                       .top = 7680,
                                       .width = 2760,
                                       .height = 1280,
                                       .font = kKeyFont})),
      Pseudo(site.createTextIndex({.name = "Pseudo",
                                   .left = 210,
                                   .top = 8970,
                                   .width = 1515,
                                   .height = 240,
                                   .visible = false,
                                   .font = kKeyFont},
                                  "")),
      VWLanguage(site.createLanguageSelector("VWLanguage")) {
    // Keys repeat every 1830 twips and are 1740 high, which leaves gaps of 90. Slot 4 starts at
    // 165 + 3 * 1830 = 5655 and ends at 7395, above the engineering key at 7680.
    for (std::int16_t i = 1; i <= 4; ++i) {
        Fahne[i] = &site.createKey({.name = "Fahne",
                                    .index = i,
                                    .left = 165,
                                    .top = 165 + (i - 1) * 1830.0f,
                                    .width = 2760,
                                    .height = 1740,
                                    .visible = false,
                                    .font = kKeyFont});
        // The slot number is captured by value because the loop variable is gone when a click
        // arrives. The captured this ties the handlers to this object's address, so the panel must
        // not be moved or copied in place of the original.
        Fahne[i]->onClick = [this, i] { Fahne_Click(i); };
    }
    EngineeringTaste.onClick = [this] { EngineeringTaste_Click(); };
    site.setBackColor(kNeutralGrey);
    site.onResize = [this] { UserControl_Resize(); };
    site.onShow = [this] { UserControl_Show(); };
}

void Selection::UserControl_Initialize() {
    Guard g("1 UserControl_Initialize");
    g([&] { HoleAufloesung(1280); });
    g([&] { site.setWidth(kDesignWidth * Skalierung().FaktorX); });
    g([&] { site.setHeight(kDesignHeight * Skalierung().FaktorY); });
    g([&] { PosObjektEntwurf(Pseudo, true, 8); });
    for (int i = 1; i <= 4; ++i) {
        g([&] { PosObjektEntwurf(*Fahne[i], true, 8); });
        g([&] {
            // Starts from the key's current font because setFont takes a whole Font: the key keeps
            // its own size and takes only name, bold, charset and weight from Pseudo.
            host::Font font = Fahne[i]->font();
            const host::Font source = Pseudo.font();
            font.name = source.name;
            font.bold = source.bold;
            font.charset = source.charset;
            font.weight = source.weight;
            Fahne[i]->setFont(font);
        });
    }
    g([&] { PosObjektEntwurf(EngineeringTaste, false, 8); });
}

void Selection::UserControl_Resize() {
    KeepDesignSize(site, kDesignWidth, kDesignHeight);
}

void Selection::UserControl_Show() {
    Guard g("UserControl_Show");
    g([&] {
        EngineeringTaste.setPicture(
            LadeBild("Standard\\F_engine_" + Skalierung().AufloesungText + ".gif"));
    });
}

void Selection::UserControl_Terminate() {
    FehlerMelderSchliessen(CloseFailures::Report, "UserControl_Terminate");
}

void Selection::Start_S(std::int16_t SprIndex, std::int16_t Sprache_1, std::int16_t Sprache_2,
                        std::int16_t Sprache_3, std::int16_t Sprache_4, bool Wert) {
    Guard g("Start_S");
    g([&] { Gestartet = Wert; });
    // The leading 0 fills the unused element, so that slot numbers index the array directly.
    g([&] { Fahnen = {0, Sprache_1, Sprache_2, Sprache_3, Sprache_4}; });
    g([&] { this->SprIndex = SprIndex; });
    // With Wert false the values above are stored but the keys and the panel's height stay as they
    // are.
    if (!Wert) return;

    // A level that cannot be read is no level above 4: the key stays hidden.
    std::int16_t Stufe = 0;
    g([&] { Stufe = host::platform().variables().read("Ch-1.intern<.passwort>").toInteger(); });
    // Both conditions must hold: level 4 hides the key, level 5 shows it, and with protection off
    // it is hidden at any level.
    if (g.test([&] { return Stufe > 4 && ZugriffsschutzAktiv; })) {
        g([&] { site.setHeight(kHoeheMitEngineering); });
        g([&] { EngineeringTaste.setVisible(true); });
    } else {
        g([&] { site.setHeight(kHoeheOhneEngineering); });
        g([&] { EngineeringTaste.setVisible(false); });
    }

    // Capped at the four existing keys: a catalogue of 3 languages fills slots 1 to 3, one of 6
    // fills slots 1 to 4.
    const int slots = std::min<int>(LanguageCatalogue.Count, 4);
    for (int i = 1; g.loopTest([&] { return i <= slots; }); ++i) {
        const std::int16_t n = Fahnen[i];
        g([&] { Fahne[i]->setVisible(true); });
        g([&] { Fahne[i]->setCaption(VWLanguage.text(SprachTextSchluessel(n))); });
        g([&] { Fahne[i]->setPicture(FahnenBild(n)); });
        // A slot without a flag is shown but cannot be touched until engineering mode enables it.
        g([&] { Fahne[i]->setEnabled(n > 0); });
    }
}

void Selection::FlagSelectionFertig(std::int16_t NeueFahne, std::int16_t Nummer, bool Wert) {
    Guard g("FlagSelectionFertig");
    if (!Wert) return;
    // The waiting ends before Nummer is checked, so a slot number out of range does not leave the
    // panel locked.
    g([&] { WartetAufAuswahl = false; });
    g([&] {
        if (Nummer < 1 || Nummer > 4) throw failures::subscriptOutOfRange();
        Fahnen[Nummer] = NeueFahne;
    });
    g([&] { key(Fahne, Nummer).setBackColor(kNeutralGrey); });
    g([&] { key(Fahne, Nummer).setCaption(VWLanguage.text(SprachTextSchluessel(NeueFahne))); });
    g([&] { key(Fahne, Nummer).setPicture(FahnenBild(NeueFahne)); });
}

void Selection::EngineeringTaste_Click() {
    Guard g("EngineeringTaste_Click");
    if (g.test([&] { return WartetAufAuswahl; })) return;
    if (g.test([&] { return EngineeringAktiv; })) {
        g([&] { EngineeringAktiv = false; });
        g([&] { EngineeringTaste.setBackColor(kNeutralGrey); });
        for (int i = 1; i <= 4; ++i) {
            // Restores the rule of Start_S on leaving the mode, using the flag numbers as they are
            // now, including those replaced meanwhile.
            g([&] { Fahne[i]->setEnabled(Fahnen[i] > 0); });
            g([&] { Fahne[i]->setBackColor(kNeutralGrey); });
        }
    } else {
        g([&] { EngineeringAktiv = true; });
        g([&] { EngineeringTaste.setBackColor(kAktiv); });
        for (int i = 1; i <= 4; ++i) {
            // Slots without a flag are enabled too, so that they can be given one.
            g([&] { Fahne[i]->setEnabled(true); });
        }
    }
}

void Selection::Fahne_Click(std::int16_t Index) {
    Guard g("Fahne_Click");
    if (g.test([&] { return WartetAufAuswahl; })) return;
    if (g.test([&] { return !EngineeringAktiv; })) {
        g([&] { key(Fahne, Index).setBackColor(kNeutralGrey); });
        g([&] {
            if (NeueSprache) NeueSprache(SprIndex, Index);
        });
    } else {
        for (int i = 1; i <= 4; ++i) {
            // Marks one key at a time: for Index 2, key 2 turns green and keys 1, 3 and 4 neutral.
            g([&] { Fahne[i]->setBackColor(i == Index ? kAktiv : kNeutralGrey); });
        }
        // Set before the callback: a container that calls FlagSelectionFertig from within
        // Engineering clears it again, whereas setting it afterwards would leave the panel waiting
        // for an answer already given.
        g([&] { WartetAufAuswahl = true; });
        g([&] {
            if (Engineering) Engineering(Index, Fahnen.at(Index));
        });
    }
}

void Selection::Rahmen(const Variant& x1, const Variant& y1, const Variant& x2, std::int16_t y2) {
    LanguageFrame(site.surface(), x1, y1, x2, y2);
}

}  // namespace velkaro
