// SPDX-License-Identifier: MIT
#include "runtime/widgets/page_site.h"

#include "runtime/widgets/controls/user_control_site.h"
#include "runtime/widgets/keyboard_focus.h"

namespace velkaro::runtime {

// Owns a page's root site and the keyboard handling on it, and hands out the site, its widget and
// an image of it. The site is built first because the keyboard handling is constructed from it;
// destruction runs the other way round.
PageSite::PageSite(const ControlContext& context, const std::string& typeName)
    : root_(std::make_unique<SiteControl>(
          ControlSetup{context, nullptr, std::string(), host::Placement()}, typeName)),
      keyboard_(std::make_unique<KeyboardFocus>(*root_, context.operatorInterface)) {}

// The keyboard's work ends before the page's controls go.
PageSite::~PageSite() {
    keyboard_.reset();
}

host::UserControlSite& PageSite::site() {
    return *root_;
}

SiteControl& PageSite::root() {
    return *root_;
}

QWidget& PageSite::widget() {
    return *root_->view();
}

QImage PageSite::grab() {
    return widget().grab().toImage();
}

}  // namespace velkaro::runtime
