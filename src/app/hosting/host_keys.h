// SPDX-License-Identifier: MIT
#pragma once
// The host's footer keys and what follows a login. Key 3 opens the login view over the page,
// key 5 the list of the run's error reports and notices, key 9 the information view; keys
// 1, 2 and 11 (the pages before and after, and the way out, of a runtime of many pages)
// have no page to go to on this panel and say so in a notice. When the access level
// changes, the page is created again, and shown again if it was shown, so that it reads the
// new level. Every press and key of the run counts as a touch for the idle logout.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "app/hosting/panel_host.h"
#include "runtime/assembly/environment.h"
#include "runtime/widgets/login_view.h"
#include "runtime/widgets/page_overlay.h"

namespace velkaro::app {

class HostKeys : public QObject {
  public:
    // Takes the keys of every page `host` creates from now on. `lineState` tells the line of
    // panels' state ("" when the project shares no definitions); `createAgain` terminates,
    // creates and shows the page, as its owner does. All must outlive the keys.
    HostKeys(runtime::Environment& environment, PanelHost& host,
             std::function<std::string()> lineState, std::function<void()> createAgain);
    ~HostKeys() override;
    HostKeys(const HostKeys&) = delete;
    HostKeys& operator=(const HostKeys&) = delete;

    // The operator pressed footer key `key`, which the page left alone.
    void press(std::int16_t key);
    // As the operator does in the login view (opened first, as key 3 opens it); without a
    // page, straight to the login.
    void login(const std::string& name, const std::string& secret);
    // As the login view's Log out.
    void logout();
    // The host's view open over the page, or nullptr.
    runtime::PageOverlay* openView() const { return view_.data(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    runtime::LoginView* openLogin();
    void open(runtime::PageOverlay* view);
    void levelChanged();

    runtime::Environment& environment_;
    PanelHost& host_;
    std::function<std::string()> lineState_;
    std::function<void()> createAgain_;
    QPointer<runtime::PageOverlay> view_;
    bool creating_ = false;  // the page is to be created again
    int listener_ = 0;
};

}  // namespace velkaro::app
