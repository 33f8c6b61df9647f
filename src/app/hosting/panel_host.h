// SPDX-License-Identifier: MIT
#pragma once
// The host's part for one presets page: it creates the page on a site, shows, hides,
// resizes and terminates it, as the HMI runtime did; the runtime's notices stand over it,
// and, with a machine bound, the marker of machine values that are not current.

#include <cstdint>
#include <functional>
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
    // Whether the host shows the page (shown and not hidden since).
    bool shown() const { return alive() && shown_; }
    // What the host does with a footer key that the page leaves alone: every key but 4 and
    // 10, and 11 while it is not the page's ESC (its entry is open). Each page created from
    // now on hands its keys to `hostKey` after its own handler; `hostKey` must not destroy
    // the page while it runs.
    void setHostKeys(std::function<void(std::int16_t key)> hostKey) {
        hostKey_ = std::move(hostKey);
    }
    // The page, its site and the driver that works it as an operator; HostError without a
    // page.
    Velkaro& page();
    runtime::PageSite& site();
    runtime::PageDriver& driver();
    // The marker of machine values that are not current; nullptr without a page or a
    // machine.
    runtime::MachineMarker* machineMarker() { return marker_.get(); }

  private:
    void handOverFooterKeys();

    runtime::Environment& environment_;
    std::function<void(std::int16_t key)> hostKey_;
    bool shown_ = false;
    std::unique_ptr<runtime::PageSite> site_;
    std::unique_ptr<runtime::NoticeBanner> notices_;  // over the page while it lives
    std::unique_ptr<runtime::MachineMarker> marker_;  // in its header, with a machine
    std::unique_ptr<runtime::PageDriver> driver_;
    std::unique_ptr<Velkaro> page_;
};

}  // namespace velkaro::app
