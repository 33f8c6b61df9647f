// SPDX-License-Identifier: MIT
#pragma once
// FlagSelection: a fixed-size panel in which the operator picks a new flag picture for one
// language slot. It lists every flag of the installation, from flag 0 (no flag) up to the
// first number that has neither a picture nor a language name, ten rows at a time with the
// language name beside each flag; the selected flag is shown large at the top, two keys
// scroll. Ok stores the choice in the language database and the catalogue and reports it;
// Esc reports the old flag (Fertig).

#include <array>
#include <cstdint>
#include <functional>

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
    // Each time the panel becomes visible: the pictures of the scroll keys.
    void UserControl_Show();
    void UserControl_Terminate();

    // Stores `Fahne` as the slot's old flag and `Nummer` as the slot (1 to 4); with `Wert`
    // true also builds the list and shows it with `Fahne` selected and in view.
    void Start(std::int16_t Fahne, std::int16_t Nummer, bool Wert);
    VELKARO_METHOD(Start);
    // Redraws the ten rows, the selection's highlight and preview, and the scroll keys.
    void Anzeigen();
    VELKARO_METHOD(Anzeigen);
    // Rebuilds Anzahl and FahnenListe: flag p at position p, up to 100 flags.
    void FahnenEinlesen();
    VELKARO_METHOD(FahnenEinlesen);

    void Rahmen(const Variant& x1, const Variant& y1, const Variant& x2, std::int16_t y2);
    VELKARO_METHOD(Rahmen);

    // The operator's touches. `Index` is the row, 1 to 10.
    void Fahne_Click(std::int16_t Index);
    void FahneText_Click(std::int16_t Index);
    void Down_Click();  // one row towards the start of the list
    void Up_Click();    // one row towards its end
    void Ok_Click();
    void Esc_Click();

    // The choice is finished: slot `Sprache` now has flag `NeueFahne` (the old one after
    // Esc).
    std::function<void(std::int16_t NeueFahne, std::int16_t Sprache)> Fertig;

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
    std::array<std::int16_t, kListSize> FahnenListe{};  // 0..99; -1: no entry
    VELKARO_ARRAY(FahnenListe, Number, 0);
};

}  // namespace velkaro
