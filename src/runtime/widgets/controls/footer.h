// SPDX-License-Identifier: MIT
#pragma once
// The maker's footer (MorvekFußzeile): eleven keys, numbered 1 to 11, in a row across its
// width. Each key shows its picture (TasteBild, a project-relative file; a file that is
// missing or no picture shows none, with no message), its caption (the text of key
// "Footer.<n>" for its text number n, resolved anew on every language switch; text
// number 0 shows no caption) and its colour, and is greyed while it is not operable
// (TasteFreigabe, off at creation). All captions of the row are drawn in one size
// (captionFont), which follows the footer's height. A click on an operable key raises
// onTasteClick(key). The design setting mithilfe (a help key) is kept and read back as "MitHilfe";
// this footer offers no help key. Key numbers outside 1 to 11 fail with Subscript out of range (9).
// A picture once shown stays held, so that keys 10 and 11 switching between their roles read no
// file again while it is unchanged.

#include <array>

#include "base/panel_look.h"
#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class FooterControl : public ControlImpl<host::Footer> {
  public:
    TouchRole touchRole() const override { return TouchRole::Target; }
    static constexpr int kKeys = 11;

    FooterControl(const ControlSetup& setup, bool mithilfe);
    ~FooterControl() override;

    bool tasteFreigabe(int key) const override;
    void setTasteFreigabe(int key, bool operable) override;
    std::int16_t tasteText(int key) const override;
    void setTasteText(int key, std::int16_t textNumber) override;
    void setTasteFarbe(int key, Colour colour) override;
    Colour tasteFarbeAktuell(int key) const override;
    std::string tasteBild(int key) const override;
    void setTasteBild(int key, const std::string& picture) override;
    std::string caption(int key) const override;

    // Where key `key` lies in the footer's widget, in pixels, and the face inside its edge
    // that holds its picture and caption.
    QRect keyRect(int key) const;
    static QRect faceOf(const QRect& key) { return key.adjusted(3, 3, -3, -3); }
    // The one font of every caption in the row: a sixth of the footer's height, or the
    // largest smaller size in which each key's caption fits its face in two lines at most
    // (captionFits), in the current language.
    QFont captionFont() const;

  private:
    struct Taste {
        bool freigabe = false;
        std::int16_t textNumber = 0;
        Colour farbe = kNeutralGrey;
        std::string bild;
        host::PicturePtr picture;
        std::string caption;
    };
    const Taste& taste(int key) const;
    Taste& taste(int key);
    int keyAt(QPoint at) const;
    void resolveCaption(Taste& taste);
    host::PicturePtr keyPicture(const std::string& name);

    void paint(QPainter& painter) override;
    void pressed(QPoint at) override;
    void clicked(QPoint at) override;
    void released() override;
    // Left and Right choose an operable key, Space and Enter press it.
    bool keyPressed(const QKeyEvent& key) override;
    // Given the focus, it chooses the operable key nearest to the one chosen last.
    void focusGained() override;
    QRect focusRect() const override { return keyRect(chosenKey_); }
    // The operable key nearest to `key` in `direction` (-1, +1; 0 either way, left first),
    // or `key` when there is none.
    int operableKey(int key, int direction) const;

    std::array<Taste, kKeys> tasten_;
    bool mithilfe_;
    int pressedKey_ = 0;
    int chosenKey_ = 10;  // the key the keyboard works: OK first
    int languageListener_ = 0;
};

}  // namespace velkaro::runtime
