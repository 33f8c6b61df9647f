#pragma once
// Flag: one flag picture that waves like a flag fixed at its left edge. The container
// hands it a picture and a background colour and hears a click.

#include <cstdint>
#include <functional>
#include <string>

#include "base/variant.h"
#include "host/user_control.h"

namespace velkaro {

class Flag {
  public:
    static constexpr float kDesignWidth = 4800;
    static constexpr float kDesignHeight = 3600;

    // Composes the control's children on `site` (which it does not own).
    explicit Flag(host::UserControlSite& site);

    // Lifecycle, as the host calls it.
    void UserControl_Initialize();
    void UserControl_Resize();
    void UserControl_Terminate();

    // True: loads the picture `BildName` (a full path) and starts waving it before
    // `HintergrundFarbe`; false: stops waving and draws the current picture flat.
    void Start(const std::string& BildName, Colour HintergrundFarbe, bool Wert);
    // Enables or disables the control itself: a disabled flag raises no Click and waves on.
    void Enabled(bool Wert);

    // Raised when the operator clicks the flag.
    std::function<void()> Click;

    host::UserControlSite& site;
    host::PictureBox& Quelle;   // source: the loaded picture at its own size, hidden
    host::PictureBox& Anzeige;  // display: the flag drawn column by column
    host::Timer& Timer;         // drives the animation

    Colour Farbe = 0;
    std::int16_t Spalten = 0;
    std::int16_t Phase = 0;
    std::int16_t Intervall = 0;
};

}  // namespace velkaro
