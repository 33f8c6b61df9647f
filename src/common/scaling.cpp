// SPDX-License-Identifier: MIT
#include "common/scaling.h"

#include <cmath>

#include "base/failure.h"
#include "base/text.h"
#include "common/guard.h"
#include "host/platform.h"

namespace velkaro {

// Fits controls designed for one screen width to the screen in use. HoleAufloesung fills one
// shared state with the resolution, the twips per pixel and the two scale factors; positioning and
// pixel correction only read it, so it has to run first. Geometry is multiplied by its factor,
// divided by a pixel correction and cut to whole pixels. The steps run under separate guard calls,
// so a failed one is reported and the rest go on with the values already there.
ScaleState& Skalierung() {
    static ScaleState state;
    return state;
}

namespace {

// The screen height that belongs to a supported width, 0 for any other.
int ScreenHeightOf(int width) {
    switch (width) {
        case 800:
            return 600;
        case 1024:
            return 768;
        case 1280:
            return 1024;
        default:
            return 0;
    }
}

// A pixel correction: twips per pixel squared over the design's twips per pixel.
float Correction(float twipsPerPixel, std::int16_t designTwips) {
    // 15 twips on a 15-twip design give 15; 12 twips give 144 / 15 = 9.6.
    return twipsPerPixel * twipsPerPixel / static_cast<float>(designTwips);
}

// One of the four geometry properties: the given value, or the present one scaled and
// snapped to whole pixels when the screen differs from the design.
void PlaceProperty(host::Control& Objekt, const char* name, float given, float factor,
                   float correction, float twipsPerPixel, bool screenDiffers) {
    // A given 0 means that no value was given. The control's value at the time of the call is then
    // scaled: 1000 at factor 0.625 with 15 twips is 625 / 15 = 41.67, cut to 41 pixels, or 615
    // twips.
    if (given != 0) {
        Objekt.setProperty(name, given);
    } else if (screenDiffers) {
        const float present = Objekt.property(name).toSingle();
        const float pixels = std::floor(factor * present / correction);
        Objekt.setProperty(name, pixels * twipsPerPixel);
    }
}

}  // namespace

void HoleAufloesung(std::int16_t EntwurfBreite) {
    Guard g("HoleAufloesung");
    ScaleState& s = Skalierung();
    const int EntwurfHoehe = ScreenHeightOf(EntwurfBreite);
    g([&] {
        s.Aufloesung = host::platform().variables().read("parameter<.aufloesung>").toInteger();
    });
    g([&] {
        // A width above the design's, or below 800, falls back to the design width, which makes
        // FaktorX 1. This must come before the text and the factors, which use the result.
        if (s.Aufloesung > EntwurfBreite || s.Aufloesung < 800) s.Aufloesung = EntwurfBreite;
    });
    g([&] { s.AufloesungText = std::to_string(s.Aufloesung); });
    g([&] {
        s.TwipsProPixelX = host::platform().screen().twipsPerPixelX();
        s.TwipsProPixelY = host::platform().screen().twipsPerPixelY();
    });
    g([&] {
        if (EntwurfBreite == 0) throw failures::divisionByZero();
        s.FaktorX = static_cast<float>(static_cast<double>(s.Aufloesung) / EntwurfBreite);
    });
    g([&] {
        const int hoehe = ScreenHeightOf(s.Aufloesung);
        if (hoehe == 0) return;  // another width keeps the previous vertical factor
        if (EntwurfHoehe == 0) throw failures::divisionByZero();
        // The two factors can differ: 1024 on a 1280 design gives 0.8 across but 768 / 1024 = 0.75
        // down.
        s.FaktorY = static_cast<float>(static_cast<double>(hoehe) / EntwurfHoehe);
    });
    g([&] {
        s.Arabisch = host::platform().variables().read("Ch-1.param_client<.arabisch>").toBoolean();
    });
}

void PosObjekt(host::Control& Objekt, float Hoehe, float Links, float Oben, float Breite,
               bool MitSchrift, std::int16_t MinSchrift, std::int16_t EntwurfBreite,
               std::int16_t EntwurfTwipsX, std::int16_t EntwurfTwipsY, bool OhneSpiegelung) {
    Guard g("PosObjekt");
    const ScaleState& s = Skalierung();
    const bool screenDiffers = s.Aufloesung != EntwurfBreite;
    float corrX = 0, corrY = 0;
    g([&] { corrX = Correction(s.TwipsProPixelX, EntwurfTwipsX); });
    g([&] { corrY = Correction(s.TwipsProPixelY, EntwurfTwipsY); });

    if (g.test([&] { return MitSchrift; })) {
        std::int16_t size = 0;
        g([&] { size = Objekt.property("FontSize").toInteger(); });
        if (g.test([&] { return screenDiffers; })) {
            g([&] {
                // The vertical factor scales the font: 10 at 0.75 is 7.5, cut to 7, then raised to
                // MinSchrift if that is larger. On the design's own width the minimum is not
                // applied.
                const float scaled = s.FaktorY * Objekt.property("FontSize").toSingle();
                size = Variant(std::floor(scaled)).toInteger();
            });
            g([&] {
                if (size < MinSchrift) size = MinSchrift;
            });
        }
        std::string kind;
        g([&] { kind = Objekt.typeName(); });
        if (g.test([&] { return upperCase(kind) == "VWSINDEX"; })) {
            // This kind of control takes its size within a font class, such as LSU9, instead of
            // through FontSize.
            g([&] { Objekt.setProperty("FontClass", "LSU" + std::to_string(size)); });
            if (g.test([&] {
                    // With Arabisch set, 0, 1 and 2 become 3, 4 and 5. Other values are left, so a
                    // second call does not add 3 again.
                    if (OhneSpiegelung || !s.Arabisch) return false;
                    const std::int16_t a = Objekt.property("Alignment").toInteger();
                    return a >= 0 && a <= 2;
                })) {
                g([&] {
                    Objekt.setProperty(
                        "Alignment",
                        static_cast<std::int16_t>(Objekt.property("Alignment").toInteger() + 3));
                });
            }
        } else {
            g([&] { Objekt.setProperty("FontSize", size); });
        }
    }

    g([&] {
        PlaceProperty(Objekt, "Height", Hoehe, s.FaktorY, corrY, s.TwipsProPixelY, screenDiffers);
    });
    g([&] {
        PlaceProperty(Objekt, "Left", Links, s.FaktorX, corrX, s.TwipsProPixelX, screenDiffers);
    });
    g([&] {
        PlaceProperty(Objekt, "Top", Oben, s.FaktorY, corrY, s.TwipsProPixelY, screenDiffers);
    });
    g([&] {
        PlaceProperty(Objekt, "Width", Breite, s.FaktorX, corrX, s.TwipsProPixelX, screenDiffers);
    });
}

void PosObjektEntwurf(host::Control& Objekt, bool MitSchrift, std::int16_t MinSchrift) {
    // The four zeros leave the geometry to scaling from the control's present values, for a 1280
    // design at 15 twips per pixel.
    PosObjekt(Objekt, 0, 0, 0, 0, MitSchrift, MinSchrift, 1280, 15, 15, false);
}

std::int16_t KorrekturTwipPix(float Wert, bool Waagrecht, std::int16_t /*EntwurfBreite*/,
                              std::int16_t EntwurfTwipsX, std::int16_t EntwurfTwipsY) {
    Guard g("KorrekturTwipPix");
    const ScaleState& s = Skalierung();
    std::int16_t result = 0;
    g([&] {
        const float c = Waagrecht ? Correction(s.TwipsProPixelX, EntwurfTwipsX)
                                  : Correction(s.TwipsProPixelY, EntwurfTwipsY);
        // With c = 9.6, a Wert of 100 gives floor(10.42) = 10 times floor(9.6) = 9, so 90. A
        // result outside 16 bits is reported and 0 is returned.
        result = Variant(std::floor(Wert / c) * std::floor(c)).toInteger();
    });
    return result;
}

}  // namespace velkaro
