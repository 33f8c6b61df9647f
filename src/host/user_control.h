// SPDX-License-Identifier: MIT
#pragma once
// The site that the host gives each of the component's own controls (Velkaro, Flag,
// Selection, FlagSelection): its own window with size, background and drawing surface, and
// the factory of its child controls. The host owns the site and every child it creates; a
// child lives as long as its site.

#include <cstdint>
#include <functional>
#include <string>

#include "base/variant.h"
#include "host/controls.h"

namespace velkaro::host {

// Where a child lies and how it starts, as the control's design gives it.
struct Placement {
    std::string name;              // "Sollwert"
    std::int16_t index = -1;       // the control-array index, -1 for a single control
    Control* container = nullptr;  // the picture box it lies in; nullptr: the site itself
    float left = 0, top = 0, width = 0, height = 0;  // twips, relative to the container
    bool visible = true;
    Font font;  // design font; name "" where the kind has none
};

class UserControlSite;

class ControlFactory {
  public:
    VELKARO_INTERFACE(ControlFactory);
    virtual Image& createImage(const Placement& at) = 0;
    virtual Shape& createShape(const Placement& at) = 0;
    virtual CommandButton& createCommandButton(const Placement& at) = 0;
    virtual TextLabel& createTextLabel(const Placement& at, const std::string& caption) = 0;
    virtual PictureBox& createPictureBox(const Placement& at) = 0;
    // The HMI runtime's picture box (VWSPicBox); it behaves as the basic one and differs
    // only in its type name.
    virtual PictureBox& createVisiWinPictureBox(const Placement& at) = 0;
    virtual Timer& createTimer(const std::string& name, int interval, bool enabled) = 0;
    // `binding` is the process variable the value is bound to, "" for none.
    virtual NumericInput& createNumericInput(const Placement& at, const std::string& binding) = 0;
    virtual TextIndex& createTextIndex(const Placement& at, const std::string& text) = 0;
    virtual LanguageSelector& createLanguageSelector(const std::string& name) = 0;
    virtual Key& createKey(const Placement& at) = 0;
    virtual EntryMask& createEntryMask(const Placement& at) = 0;
    // `passwort` and `grenzen` are the design settings (access level and limits offered).
    virtual DefinitionInput& createDefinitionInput(const Placement& at, bool passwort,
                                                   bool grenzen) = 0;
    virtual Switch& createSwitch(const Placement& at) = 0;
    // `mithilfe` is the design setting of a help key.
    virtual Footer& createFooter(const Placement& at, bool mithilfe) = 0;
    virtual Header& createHeader(const Placement& at) = 0;
    virtual Field& createField(const Placement& at) = 0;
    // A child that is itself one of the component's controls; `typeName` is its class
    // ("Flag", "Selection", "FlagSelection").
    virtual UserControlSite& createUserControl(const Placement& at,
                                               const std::string& typeName) = 0;
};

class UserControlSite : public Control, public ControlFactory {
  public:
    virtual Colour backColor() const = 0;
    virtual void setBackColor(Colour colour) = 0;
    virtual Surface& surface() = 0;

    // Gives the control the width and height of its placement, as a container does once
    // the control's own initialisation has sized it (raising onResize for each change).
    virtual void takePlacedExtent() = 0;

    // Raised by the host after the site's size changed, also when the control itself set
    // it (the handler may set it again; it is raised again only when the size changes).
    std::function<void()> onResize;
    // The operator touched the site's own surface, beside every control that takes a touch.
    std::function<void()> onClick;
    // A key was pressed that no control of the site took, with its Windows key code
    // (27 Escape, 13 Enter).
    std::function<void(std::int16_t KeyCode)> onKeyDown;
    // Raised by the host each time the site becomes visible: its Visible turned from false
    // to true.
    std::function<void()> onShow;
};

}  // namespace velkaro::host
