#pragma once
// Selection: a fixed-size panel offering the first four languages of the catalogue as
// flag keys, with an engineering key that lets an engineer replace a flag.

#include <array>
#include <cstdint>

#include "base/variant.h"
#include "host/user_control.h"

namespace velkaro {

class Selection {
  public:
    static constexpr float kDesignWidth = 3090;
    static constexpr float kDesignHeight = 9255;

    explicit Selection(host::UserControlSite& site);

    void UserControl_Initialize();
    void UserControl_Resize();
    void UserControl_Terminate();

    // The raised frame on the panel's own surface.
    void Rahmen(const Variant& x1, const Variant& y1, const Variant& x2, std::int16_t y2);

    host::UserControlSite& site;
    std::array<host::Key*, 5> Fahne{};  // 1..4
    host::Key& EngineeringTaste;
    host::TextIndex& Pseudo;
    host::LanguageSelector& VWLanguage;

    bool Gestartet = false;
    std::array<std::int16_t, 5> Fahnen{};  // 1..4
    std::int16_t SprIndex = 0;
    bool EngineeringAktiv = false;
    bool WartetAufAuswahl = false;
};

}  // namespace velkaro
