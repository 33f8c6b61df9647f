#pragma once
// FlagSelection: a fixed-size panel listing every flag picture of the installation, ten
// rows at a time, with a large preview, two scroll keys, Ok and Esc.

#include <array>
#include <cstdint>

#include "base/registration.h"
#include "base/variant.h"
#include "host/user_control.h"

namespace velkaro {

class FlagSelection {
    VELKARO_NAMES(FlagSelection);

  public:
    static constexpr float kDesignWidth = 4110;
    static constexpr float kDesignHeight = 9765;
    static constexpr int kRows = 10;
    static constexpr int kListSize = 100;

    explicit FlagSelection(host::UserControlSite& site);

    void UserControl_Initialize();
    void UserControl_Resize();
    void UserControl_Terminate();

    void Rahmen(const Variant& x1, const Variant& y1, const Variant& x2, std::int16_t y2);
    VELKARO_METHOD(Rahmen);

    host::UserControlSite& site;
    host::PictureBox& BildBox;
    host::Image& Bild;
    host::CommandButton& Down;
    host::PictureBox& Picture2;
    std::array<host::TextIndex*, kRows + 1> FahneText{};  // 1..10
    std::array<host::Shape*, kRows + 1> Hinter{};         // 1..10
    std::array<host::Image*, kRows + 1> Fahne{};          // 1..10
    host::Shape& RahmenFahne;
    host::CommandButton& Up;
    host::CommandButton& Ok;
    host::CommandButton& Esc;
    host::LanguageSelector& VWLanguage;

    bool Gestartet = false;
    VELKARO_FIELD(Gestartet, Number);
    std::int16_t AlteFahne = 0;
    VELKARO_FIELD(AlteFahne, Number);
    std::int16_t Nummer = 0;
    VELKARO_FIELD(Nummer, Number);
    std::int16_t Anzahl = 0;
    VELKARO_FIELD(Anzahl, Number);
    std::int16_t Auswahl = 0;
    VELKARO_FIELD(Auswahl, Number);
    std::int16_t Erste = 0;
    VELKARO_FIELD(Erste, Number);
    std::array<std::int16_t, kListSize> FahnenListe{};  // 0..99
    VELKARO_ARRAY(FahnenListe, Number, 0);
};

}  // namespace velkaro
