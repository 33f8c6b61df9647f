// SPDX-License-Identifier: MIT
#pragma once
// Selection: a fixed-size panel offering the first four languages of the catalogue as
// flag keys, one per slot. A touch on a key tells the container which slot was chosen
// (NeueSprache). Above access level 4, while access protection is in force, an engineering
// key switches the panel into engineering mode, in which a touched key asks the container
// to replace that slot's flag (Engineering); the panel then waits, ignoring every touch,
// until the container reports the outcome (FlagSelectionFertig).

#include <array>
#include <cstdint>
#include <functional>

#include "base/registration.h"
#include "base/variant.h"
#include "host/user_control.h"

namespace velkaro {

class Selection {
    VELKARO_NAMES(Selection);

  public:
    static constexpr float kDesignWidth = 3090;
    static constexpr float kDesignHeight = 9255;
    // The panel's height with and without the engineering key, in twips as they stand.
    static constexpr float kHoeheMitEngineering = 9255;
    static constexpr float kHoeheOhneEngineering = 7605;

    explicit Selection(host::UserControlSite& site);

    void UserControl_Initialize();
    void UserControl_Resize();
    // Each time the panel becomes visible: the engineering key's picture.
    void UserControl_Show();
    void UserControl_Terminate();

    // Stores the arguments as the panel's setting (`SprIndex`) and the flag numbers of
    // slots 1 to 4; with `Wert` true also fills the keys of the catalogue's first languages
    // and shows the engineering key when the operator may use it.
    void Start_S(std::int16_t SprIndex, std::int16_t Sprache_1, std::int16_t Sprache_2,
                 std::int16_t Sprache_3, std::int16_t Sprache_4, bool Wert);
    VELKARO_METHOD(Start_S);
    // Gestartet: the value last given to Start_S.
    bool Start() const { return Gestartet; }
    VELKARO_GETTER(Start, Number);
    // With `Wert` true: slot `Nummer` (1 to 4) now has flag `NeueFahne`; the waiting ends
    // and the key shows that flag on the neutral background.
    void FlagSelectionFertig(std::int16_t NeueFahne, std::int16_t Nummer, bool Wert);
    VELKARO_METHOD(FlagSelectionFertig);

    // The raised frame on the panel's own surface.
    void Rahmen(const Variant& x1, const Variant& y1, const Variant& x2, std::int16_t y2);
    VELKARO_METHOD(Rahmen);

    // The operator's touches.
    void EngineeringTaste_Click();
    void Fahne_Click(std::int16_t Index);

    // The operator chose slot `NeuSprache` (1 to 4) for the setting `SprIndex`.
    std::function<void(std::int16_t SprIndex, std::int16_t NeuSprache)> NeueSprache;
    // In engineering mode the operator chose slot `Sprache`, whose flag is `Fahne`, for
    // replacement.
    std::function<void(std::int16_t Sprache, std::int16_t Fahne)> Engineering;

    host::UserControlSite& site;
    std::array<host::Key*, 5> Fahne{};  // 1..4
    host::Key& EngineeringTaste;
    host::TextIndex& Pseudo;
    host::LanguageSelector& VWLanguage;

    bool Gestartet = false;
    VELKARO_FIELD(Gestartet, Number);
    std::array<std::int16_t, 5> Fahnen{};  // 1..4
    VELKARO_ARRAY(Fahnen, Number, 1);
    std::int16_t SprIndex = 0;
    VELKARO_FIELD(SprIndex, Number);
    bool EngineeringAktiv = false;
    VELKARO_FIELD(EngineeringAktiv, Number);
    bool WartetAufAuswahl = false;
    VELKARO_FIELD(WartetAufAuswahl, Number);
};

}  // namespace velkaro
