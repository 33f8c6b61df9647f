// SPDX-License-Identifier: MIT
#include "runtime/widgets/page_site.h"

#include "runtime/widgets/controls/user_control_site.h"

namespace velkaro::runtime {

PageSite::PageSite(const ControlContext& context, const std::string& typeName)
    : root_(std::make_unique<SiteControl>(
          ControlSetup{context, nullptr, std::string(), host::Placement()}, typeName)) {}

PageSite::~PageSite() = default;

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
