// SPDX-License-Identifier: MIT
#pragma once
// Screen scaling and control layout. The page is designed for 1280 x 1024 pixels at 15
// twips per pixel; HoleAufloesung works out which supported screen (800, 1024 or 1280
// pixels wide) is in use and by which factors the design shrinks, and PosObjekt and
// KorrekturTwipPix place controls and snap lengths to whole pixels. The arithmetic is
// 32-bit float where the old runtime computed in Single, since the results depend on it.

#include <cstdint>
#include <string>

#include "base/registration.h"
#include "host/controls.h"

namespace velkaro {

// Component-wide, written only by HoleAufloesung, read by every control.
struct ScaleState {
    VELKARO_NAMES(ScaleState);
    std::int16_t Aufloesung = 0;  // effective screen width in pixels
    VELKARO_FIELD(Aufloesung, Number);
    std::string AufloesungText;  // Aufloesung as text, part of picture file names
    VELKARO_FIELD(AufloesungText, Text);
    float FaktorX = 0;  // Aufloesung / design width
    VELKARO_FIELD(FaktorX, Number);
    float FaktorY = 0;  // screen height / design height
    VELKARO_FIELD(FaktorY, Number);
    float TwipsProPixelX = 0;
    VELKARO_FIELD(TwipsProPixelX, Number);
    float TwipsProPixelY = 0;
    VELKARO_FIELD(TwipsProPixelY, Number);
    bool Arabisch = false;  // texts of text-index controls read right to left
    VELKARO_FIELD(Arabisch, Number);
};

ScaleState& Skalierung();
VELKARO_COMPONENT_OBJECT(Skalierung, Skalierung());

// Sets the scale state for the design width (every control passes 1280) from the host
// variable "parameter<.aufloesung>", the screen and "Ch-1.param_client<.arabisch>".
void HoleAufloesung(std::int16_t EntwurfBreite);

// Places a control: each of Hoehe, Links, Oben, Breite that is not 0 is set as given;
// a 0 scales the control's own value by the factors, snapped to whole pixels (only when the
// screen differs from the design). With MitSchrift its font is scaled too (a text-index
// control gets a font class "LSU<size>" and, for Arabic, a mirrored alignment unless
// OhneSpiegelung). Properties are reached by name, so any control kind can be placed.
void PosObjekt(host::Control& Objekt, float Hoehe, float Links, float Oben, float Breite,
               bool MitSchrift, std::int16_t MinSchrift, std::int16_t EntwurfBreite,
               std::int16_t EntwurfTwipsX, std::int16_t EntwurfTwipsY, bool OhneSpiegelung);

// PosObjekt with no explicit geometry and the page's design (1280 pixels wide, 15 twips
// per pixel, mirrored for Arabic): scales the control's own design geometry. Every control
// of the component is placed so except the page's footer and header.
void PosObjektEntwurf(host::Control& Objekt, bool MitSchrift, std::int16_t MinSchrift);

// Rounds a length in twips down to whole pixels (a multiple of 15 twips at 96 dpi).
// EntwurfBreite is accepted and not used.
std::int16_t KorrekturTwipPix(float Wert, bool Waagrecht, std::int16_t EntwurfBreite,
                              std::int16_t EntwurfTwipsX, std::int16_t EntwurfTwipsY);

}  // namespace velkaro
