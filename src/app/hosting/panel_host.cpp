// SPDX-License-Identifier: MIT
#include "app/hosting/panel_host.h"

#include "host/controls.h"

namespace velkaro::app {

namespace {

// What the marker says of `machine`: "" while what the page shows of it is current.
std::string notCurrent(const runtime::machine::Machine& machine,
                       const runtime::TextCatalogue& texts) {
    const runtime::machine::MachineState state = machine.state();
    if (state.current) return {};
    if (state.link == runtime::machine::Link::Unreachable)
        return texts.textOr("Machine.1", "Machine not reachable: values not current");
    return texts.textOr("Machine.2", "Machine values not current");
}

}  // namespace

PanelHost::PanelHost(runtime::Environment& environment) : environment_(environment) {}

PanelHost::~PanelHost() {
    if (alive()) terminate();
}

void PanelHost::create() {
    if (alive()) throw HostError("the page exists already");
    site_ = std::make_unique<runtime::PageSite>(environment_.controlContext(), "Velkaro");
    driver_ = std::make_unique<runtime::PageDriver>(site_->root());
    page_ = std::make_unique<Velkaro>(site_->site());
    page_->UserControl_Initialize();
    // Once the page has its size, so that a notice given before (a login's) stands where it
    // belongs on the page created again.
    notices_ = std::make_unique<runtime::NoticeBanner>(site_->widget(), environment_.notices());
    if (const runtime::machine::Machine* machine = environment_.machine()) {
        marker_ = std::make_unique<runtime::MachineMarker>(
            site_->widget(),
            [machine, &texts = environment_.texts()] { return notCurrent(*machine, texts); });
    }
    shown_ = false;
    handOverFooterKeys();
}

// The page's handler of its footer keys stays first; the keys it does not use (all but 4,
// 10, and 11 while an entry is open) go on to the host.
void PanelHost::handOverFooterKeys() {
    auto* footer = dynamic_cast<host::Footer*>(driver_->find("Fußzeile"));
    if (footer == nullptr || !hostKey_) return;
    footer->onTasteClick = [this, pageKeys = footer->onTasteClick](std::int16_t key) {
        const bool pagesEscape = key == 11 && page_->EingabeOffen;
        if (pageKeys) pageKeys(key);
        if (key != 4 && key != 10 && !pagesEscape) hostKey_(key);
    };
}

void PanelHost::show() {
    page();
    site_->site().setVisible(true);
    shown_ = true;
    page_->UserControl_Show();
    if (marker_) marker_->refresh();
}

void PanelHost::hide() {
    page();
    site_->site().setVisible(false);
    shown_ = false;
}

void PanelHost::resize(float width, float height) {
    page();
    site_->site().setWidth(width);
    site_->site().setHeight(height);
}

void PanelHost::terminate() {
    page();
    page_->UserControl_Terminate();
    page_.reset();
    driver_.reset();
    marker_.reset();
    notices_.reset();
    site_.reset();
}

Velkaro& PanelHost::page() {
    if (!page_) throw HostError("no page: it was not created or is terminated");
    return *page_;
}

runtime::PageSite& PanelHost::site() {
    page();
    return *site_;
}

runtime::PageDriver& PanelHost::driver() {
    page();
    return *driver_;
}

}  // namespace velkaro::app
