// SPDX-License-Identifier: MIT
#pragma once
// The top-level site of one of the component's controls as a Qt widget: it owns the site
// and, through it, every child the control creates, and works the keyboard on it
// (keyboard_focus.h).

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "host/user_control.h"
#include "runtime/widgets/controls/control_context.h"

namespace velkaro::runtime {

class KeyboardFocus;
class SiteControl;

class PageSite {
  public:
    // A site for the control class `typeName` ("Velkaro"), not yet shown.
    PageSite(const ControlContext& context, const std::string& typeName);
    ~PageSite();
    PageSite(const PageSite&) = delete;
    PageSite& operator=(const PageSite&) = delete;

    host::UserControlSite& site();
    SiteControl& root();
    QWidget& widget();

    // The page as the screen shows it.
    QImage grab();

  private:
    std::unique_ptr<SiteControl> root_;
    std::unique_ptr<KeyboardFocus> keyboard_;
};

}  // namespace velkaro::runtime
