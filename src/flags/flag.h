// SPDX-License-Identifier: MIT
#pragma once
// Flag: one flag picture that waves like a flag fixed at its left edge. The container
// hands it a picture and a background colour and hears a click.
//
// Geometry is in twips; W and H are the size of Quelle (the loaded picture's own size).
// Anzeige is W wide and H + 4 W / 15 high: the flag rests 2 W / 15 below its top and waves
// about as far up and down. A pixel column is 15 twips wide.

#include <cstdint>
#include <functional>
#include <string>

#include "base/registration.h"
#include "base/variant.h"
#include "host/user_control.h"

namespace velkaro {

class Flag {
    VELKARO_NAMES(Flag);

  public:
    static constexpr float kDesignWidth = 4800;
    static constexpr float kDesignHeight = 3600;

    // Composes the control's children on `site` (which it does not own).
    explicit Flag(host::UserControlSite& site);

    // Lifecycle, as the host calls it.
    void UserControl_Initialize();
    void UserControl_Resize();
    void UserControl_Terminate();

    // With `Wert` true: takes HintergrundFarbe as Farbe and background, loads the picture
    // BildName (a full path; "" loads none), sizes Anzeige to it, draws it flat at rest
    // and starts waving from Phase 0. With `Wert` false: stops waving and draws the
    // picture it holds flat, Farbe above and below. A failing step is reported and the
    // next one runs; a picture that cannot be loaded leaves the one held before.
    void Start(const std::string& BildName, Colour HintergrundFarbe, bool Wert);
    VELKARO_METHOD(Start);
    // Enables or disables the control: a disabled flag raises no Click and goes on waving.
    void Enabled(bool Wert);
    VELKARO_METHOD(Enabled);
    // Farbe and the control's own background: the background changes at once, what the
    // frames paint in Farbe with the next frame.
    void BackColor(Colour Wert);
    VELKARO_METHOD(BackColor);

    // Raised when the operator clicks the flag.
    std::function<void()> Click;

    // One frame of the waving, at Phase, which then advances (0 .. Spalten, then 0).
    void Flattern();

    host::UserControlSite& site;
    host::PictureBox& Quelle;   // source: the loaded picture at its own size, hidden
    host::PictureBox& Anzeige;  // display: the flag drawn column by column
    host::Timer& Timer;         // drives the animation

    Colour Farbe = 0;  // painted above and below the flag
    VELKARO_FIELD(Farbe, Colour);
    std::int16_t Spalten = 0;  // the picture's width in pixel columns
    VELKARO_FIELD(Spalten, Number);
    std::int16_t Phase = 0;  // 0 .. Spalten
    VELKARO_FIELD(Phase, Number);
    std::int16_t Intervall = 0;  // ms between frames, 1 per 100 pixels of the picture
    VELKARO_FIELD(Intervall, Number);

  private:
    void Timer_Timer();
};

}  // namespace velkaro
