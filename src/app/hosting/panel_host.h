// SPDX-License-Identifier: MIT
#pragma once
// The host's part for one presets page: it creates the page on a site, shows, hides,
// resizes and terminates it, as the HMI runtime did; the runtime's notices stand over it,
// and, with a machine bound, the marker of machine values that are not current.

#include <memory>
#include <stdexcept>
#include <string>

#include "panel/velkaro.h"
#include "runtime/assembly/environment.h"
#include "runtime/widgets/machine_marker.h"
#include "runtime/widgets/notice_banner.h"
#include "runtime/widgets/page_driver.h"
#include "runtime/widgets/page_site.h"

namespace velkaro::app {

// An action that is impossible at this moment (no page, a page already created).
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class PanelHost {
  public:
    explicit PanelHost(runtime::Environment& environment);
    ~PanelHost();  // terminates a page still alive

    // Creates the page and runs its initialisation. HostError when one exists.
    void create();
    // The host shows / hides the page. HostError without a page.
    void show();
    void hide();
    // The host asks for a page size in twips.
    void resize(float width, float height);
    // Runs the page's termination and destroys it. HostError without a page.
    void terminate();

    bool alive() const { return page_ != nullptr; }
    // The page, its site and the driver that works it as an operator; HostError without a
    // page.
    Velkaro& page();
    runtime::PageSite& site();
    runtime::PageDriver& driver();
    // The marker of machine values that are not current; nullptr without a page or a
    // machine.
    runtime::MachineMarker* machineMarker() { return marker_.get(); }

  private:
    runtime::Environment& environment_;
    std::unique_ptr<runtime::PageSite> site_;
    std::unique_ptr<runtime::NoticeBanner> notices_;  // over the page while it lives
    std::unique_ptr<runtime::MachineMarker> marker_;  // in its header, with a machine
    std::unique_ptr<runtime::PageDriver> driver_;
    std::unique_ptr<Velkaro> page_;
};

}  // namespace velkaro::app
