// SPDX-License-Identifier: MIT
#pragma once
// Drives a page as its operator does, for automation: finds its controls by the names
// scripts use, touches them through Qt's event system, works the entry mask and the
// definition editor, and hands out what was drawn on a surface.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/user_control.h"

namespace velkaro::runtime {

class SiteControl;

class PageDriver {
  public:
    // Drives the page on `root` (not owned), which must outlive the driver.
    explicit PageDriver(SiteControl& root) : root_(root) {}

    // A child by its script name: "Sollwert(8)", "Fußzeile", "Selection.Fahne(2)",
    // "Flag.Anzeige"; "" is the site itself. nullptr when there is none.
    host::Control* find(const std::string& path);
    // The surface of a control that has one (the site, a picture box, a nested control's
    // site), or nullptr.
    host::Surface* surfaceOf(const std::string& path);

    // Drawing operations made on the control's surface since the last call, each as
    // "line X1 Y1 X2 Y2 R,G,B", "box X1 Y1 X2 Y2 R,G,B", "copy SX SY SW SH DX DY DW DH"
    // or "clear", coordinates in twips as passed.
    std::vector<std::string> takeDrawing(const std::string& path);

    // The operator touches the control: a real press and release at its centre, delivered
    // through Qt's event system. A hidden or disabled control (or one inside a hidden
    // container) gets nothing. False when there is no such control.
    bool click(const std::string& path);
    // The operator touches footer key `key` (1 to 11).
    bool clickFooterKey(int key);
    // A finger's press and release at pixel `x`, `y` of the page (0, 0 its top left),
    // delivered through Qt's event system to whatever lies there. False when the point lies
    // outside the page.
    bool touch(int x, int y);
    // A key press and release, delivered through Qt's event system to the widget that has
    // the focus (the page when none has). `name` is Qt's name of the key ("5", "Return",
    // "Escape", "Backspace", "Tab", "F12"); false when Qt knows no such key.
    bool pressKey(const std::string& name);

    // The open entry mask (Aktiv), or nullptr.
    host::EntryMask* openEntryMask();
    // Types `text` into the mask, replacing its value. False when the mask refused it
    // (outside the target's entry limits, or no number).
    bool enterValue(host::EntryMask& mask, const std::string& text);
    // Closes the mask as its close key does.
    void closeEntryMask(host::EntryMask& mask);

    // The open definition editor (Aktiv), or nullptr.
    host::DefinitionInput* openDefinitionInput();
    // Sets the access level and, when limits are offered, Min and Max, whole or not at all.
    // False when refused (a level outside 0 to 5, a limit outside AbsMin..AbsMax, Min above
    // Max); the editor then says why.
    bool enterDefinition(host::DefinitionInput& editor, std::int16_t pass,
                         std::optional<double> min, std::optional<double> max);
    // The editor's OK key, and its Cancel key.
    void closeDefinitionInput(host::DefinitionInput& editor);
    void cancelDefinitionInput(host::DefinitionInput& editor);

  private:
    SiteControl& root_;
};

}  // namespace velkaro::runtime
