// SPDX-License-Identifier: MIT
#pragma once
// The controls that the component drives: the control runtime's basic controls, the HMI
// runtime's controls (VWSVarIn, VWSIndex, VWSLangSelect, VWSKey, VWSPicBox) and the
// machine maker's panel controls. Geometry is in twips. Events are callbacks that the
// component sets when it composes itself; the host raises them on its one UI thread and
// only for the operator's actions, never for values the program sets.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/registry.h"
#include "base/variant.h"
#include "host/interface.h"
#include "host/picture.h"

namespace velkaro::host {

class Surface;

// What every control has: the container's extender and late-bound access by name.
class Control {
  public:
    VELKARO_INTERFACE(Control);

    // The control's type name as late binding reports it ("VWSIndex", "MorvekSchalter").
    virtual std::string typeName() const = 0;

    // The control's properties, each with the kind it prints as.
    virtual const Registry& names() const = 0;
    // A property by name, as late binding reaches it ("Height", "FontClass", "Alignment",
    // "FontSize"). Throws Failure 438 when the control has no such property.
    virtual Variant property(std::string_view name) const = 0;
    virtual void setProperty(std::string_view name, const Variant& value) = 0;

    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual float left() const = 0;
    virtual float top() const = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual void setLeft(float twips) = 0;
    virtual void setTop(float twips) = 0;
    virtual void setWidth(float twips) = 0;
    virtual void setHeight(float twips) = 0;
    virtual void setFocus() = 0;

    // Raised when the operator touches the control while it is locked: shown but disabled,
    // or a switch that is not operable. True when the handler answered the touch: nothing
    // else comes of it. A disabled control's touch that no handler answers passes on, as
    // before, to what lies beneath it.
    std::function<bool()> onLockedTouch;
};

// A font as the controls carry it.
struct Font {
    std::string name;
    float size = 0;  // points
    bool bold = false;
    int charset = 0;
    int weight = 400;
};

// ---- The control runtime's basic controls -------------------------------------------------

class Image : public Control {
  public:
    virtual void setPicture(PicturePtr picture) = 0;  // nullptr: no picture
    virtual PicturePtr picture() const = 0;
    std::function<void()> onClick;
};

// A rectangle shape.
class Shape : public Control {
  public:
    virtual Colour backColor() const = 0;
    virtual void setBackColor(Colour colour) = 0;
    virtual Colour borderColor() const = 0;
    virtual void setBorderColor(Colour colour) = 0;
};

class CommandButton : public Control {
  public:
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setPicture(PicturePtr picture) = 0;
    virtual PicturePtr picture() const = 0;
    std::function<void()> onClick;
};

// A plain text label (no text keys).
class TextLabel : public Control {
  public:
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual Font font() const = 0;
    virtual void setFont(const Font& font) = 0;
    virtual Colour foreColor() const = 0;
    virtual void setForeColor(Colour colour) = 0;
    std::function<void()> onClick;
};

class Timer {
  public:
    VELKARO_INTERFACE(Timer);
    virtual int interval() const = 0;  // milliseconds; 0 never fires
    virtual void setInterval(int milliseconds) = 0;
    virtual bool enabled() const = 0;
    // Enabling (re)starts the interval from now.
    virtual void setEnabled(bool enabled) = 0;
    std::function<void()> onTimer;
};

// ---- The HMI runtime's controls ---------------------------------------------------------

// VWSVarIn: a numeric input bound both ways to its process variable.
class NumericInput : public Control {
  public:
    virtual Variant value() const = 0;
    // Sets the value and writes it to the bound variable.
    virtual void setValue(const Variant& value) = 0;
    // The entry limits as text; "" does not limit.
    virtual std::string lowerLimit() const = 0;
    virtual void setLowerLimit(const std::string& limit) = 0;
    virtual std::string upperLimit() const = 0;
    virtual void setUpperLimit(const std::string& limit) = 0;
    virtual Colour foreColor() const = 0;
    virtual void setForeColor(Colour colour) = 0;
    // The name of the bound variable, "" when unbound.
    virtual std::string binding() const = 0;
    // Shows a whole number with at least `digits` digits, zeros in front (2 shows 5 as
    // "05"); the value stays the number. 0, the default, shows it as it is.
    virtual void setMinimumDigits(int digits) = 0;
    std::function<void(std::int16_t index)> onMouseDown;
};

// VWSIndex: a text-index label. Its text is shown as is, or when it begins with "@" the
// rest is a text key resolved in the current language (and re-resolved on a switch).
class TextIndex : public Control {
  public:
    virtual std::string text() const = 0;       // as set, "@" key included
    virtual std::string shownText() const = 0;  // what the operator reads
    virtual void setText(const std::string& text) = 0;
    virtual Colour backColor() const = 0;
    virtual void setBackColor(Colour colour) = 0;
    virtual Colour foreColor() const = 0;
    virtual void setForeColor(Colour colour) = 0;
    // 0 left, 1 right, 2 centre; 3 to 5 the same for right-to-left reading.
    virtual int alignment() const = 0;
    virtual void setAlignment(int alignment) = 0;
    // "LSU9": the page's Unicode sans font at 9 points.
    virtual std::string fontClass() const = 0;
    virtual void setFontClass(const std::string& fontClass) = 0;
    virtual Font font() const = 0;
    std::function<void()> onClick;
};

// VWSLangSelect: the HMI's current language and the text catalogue.
class LanguageSelector {
  public:
    VELKARO_INTERFACE(LanguageSelector);
    virtual std::int16_t language() const = 0;  // a locale number (LCID)
    // Switches the HMI's language; every text of the page is resolved anew.
    virtual void setLanguage(std::int16_t lcid) = 0;
    // The text of a key ("Standard.15000") in the current language; "@" and the key when
    // the key has no text.
    virtual std::string text(const std::string& key) const = 0;
};

// VWSKey: a key with a picture and a caption.
class Key : public Control {
  public:
    virtual void setPicture(PicturePtr picture) = 0;
    virtual PicturePtr picture() const = 0;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual Colour backColor() const = 0;
    virtual void setBackColor(Colour colour) = 0;
    virtual Font font() const = 0;
    virtual void setFont(const Font& font) = 0;
    std::function<void()> onClick;
};

// A drawing surface: lines, boxes and picture copies in twips, recorded in the order made.
class Surface {
  public:
    VELKARO_INTERFACE(Surface);
    // A one-pixel line between the two points, both ends included.
    virtual void line(float x1, float y1, float x2, float y2, Colour colour) = 0;
    // A filled box between the two corner points.
    virtual void box(float x1, float y1, float x2, float y2, Colour colour) = 0;
    // Copies a rectangle of `source`'s picture onto this surface (PaintPicture).
    virtual void copy(const Surface& source, float sx, float sy, float sw, float sh, float dx,
                      float dy, float dw, float dh) = 0;
    // Erases everything drawn; child controls are not affected.
    virtual void clear() = 0;
    // Persistent drawing: while on, drawing becomes part of the surface's image.
    virtual void setAutoRedraw(bool on) = 0;
    // The surface's picture (background, or the source of copies).
    virtual void setPicture(PicturePtr picture) = 0;
    virtual PicturePtr picture() const = 0;
};

// VWSPicBox and the runtime's picture box: a control with a drawing surface.
class PictureBox : public Control {
  public:
    virtual Colour backColor() const = 0;
    virtual void setBackColor(Colour colour) = 0;
    virtual Surface& surface() = 0;
    std::function<void()> onClick;
};

// ---- The machine maker's panel controls ---------------------------------------------------

// MorvekEingabemaske: an on-screen keypad that edits its target's value within the
// target's entry limits.
class EntryMask : public Control {
  public:
    virtual bool aktiv() const = 0;
    virtual void setAktiv(bool aktiv) = 0;
    virtual NumericInput* ziel() const = 0;
    virtual void setZiel(NumericInput* ziel) = 0;
    std::function<void()> onEingabefertig;     // the mask was closed
    std::function<void()> onEingabeAenderung;  // the value was changed
};

// MorvekIniEingabe: the definition input (limits and access level of a setting).
class DefinitionInput : public Control {
  public:
    virtual bool mitGrenzen() const = 0;
    virtual void setMitGrenzen(bool on) = 0;
    virtual std::string parameter1() const = 0;
    virtual void setParameter1(const std::string& text) = 0;
    virtual std::string parameter2() const = 0;
    virtual void setParameter2(const std::string& text) = 0;
    virtual std::int16_t pass() const = 0;
    virtual void setPass(std::int16_t pass) = 0;
    virtual double max() const = 0;
    virtual void setMax(double max) = 0;
    virtual double min() const = 0;
    virtual void setMin(double min) = 0;
    virtual double absMax() const = 0;
    virtual void setAbsMax(double absMax) = 0;
    virtual double absMin() const = 0;
    virtual void setAbsMin(double absMin) = 0;
    virtual bool aktiv() const = 0;
    virtual void setAktiv(bool aktiv) = 0;
    // The control that stands for the setting: a numeric input, a switch or a placeholder.
    virtual Control* ziel() const = 0;
    virtual void setZiel(Control* ziel) = 0;
    // The setting's caption as the page names it: a text, or "@" and a text key that the
    // editor resolves in the current language. "" (or a key without a text) names it by Ziel.
    virtual void setBezeichnung(const std::string& caption) = 0;
    std::function<void()> onEingabeFertig;
    std::function<void()> onLostFocus;
};

// MorvekSchalter: an on/off switch.
class Switch : public Control {
  public:
    virtual bool zustand() const = 0;
    virtual void setZustand(bool on) = 0;  // the program's setting: raises no event
    virtual bool freigabe() const = 0;
    virtual void setFreigabe(bool operable) = 0;
    // A press raises onMouseDown, then onSchalterGedrueckt when operable, onLockedTouch when
    // not. The switch does not toggle itself: its owner decides and sets Zustand.
    std::function<void(std::int16_t index)> onMouseDown;
    std::function<void(std::int16_t index)> onSchalterGedrueckt;
};

// MorvekFußzeile: the footer with keys 1 to 11.
class Footer : public Control {
  public:
    virtual bool tasteFreigabe(int key) const = 0;
    virtual void setTasteFreigabe(int key, bool operable) = 0;
    virtual std::int16_t tasteText(int key) const = 0;
    // The caption is the text of key "Footer." and this number.
    virtual void setTasteText(int key, std::int16_t textNumber) = 0;
    virtual void setTasteFarbe(int key, Colour colour) = 0;
    virtual Colour tasteFarbeAktuell(int key) const = 0;
    virtual std::string tasteBild(int key) const = 0;
    // A project-relative picture file; "" shows no picture.
    virtual void setTasteBild(int key, const std::string& picture) = 0;
    virtual std::string caption(int key) const = 0;  // the caption shown on the key
    std::function<void(std::int16_t key)> onTasteClick;
};

// MorvekHeader: the page header, shown in the header language that `Sprachen` assigns to
// the current display language.
class Header : public Control {
  public:
    virtual std::int16_t sprachen(std::int16_t displayLcid) const = 0;
    virtual void setSprachen(std::int16_t displayLcid, std::int16_t headerLcid) = 0;
};

// MorvekFeld: a separator bar with its four edges.
class Field : public Control {};

}  // namespace velkaro::host
