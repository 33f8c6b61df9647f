#pragma once
// Selection: a fixed-size panel offering the first four languages of the catalogue as
// flag keys, with an engineering key that lets an engineer replace a flag.

#include <array>
#include <cstdint>

#include "base/registration.h"
#include "base/variant.h"
#include "host/user_control.h"

namespace velkaro {

class Selection {
    VELKARO_NAMES(Selection);

  public:
    static constexpr float kDesignWidth = 3090;
    static constexpr float kDesignHeight = 9255;

    explicit Selection(host::UserControlSite& site);

    void UserControl_Initialize();
    void UserControl_Resize();
    void UserControl_Terminate();

    // The raised frame on the panel's own surface.
    void Rahmen(const Variant& x1, const Variant& y1, const Variant& x2, std::int16_t y2);
    VELKARO_METHOD(Rahmen);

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
