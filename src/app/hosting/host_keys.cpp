// SPDX-License-Identifier: MIT
#include "app/hosting/host_keys.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/hosting/run_information.h"
#include "runtime/widgets/host_texts.h"
#include "runtime/widgets/information_view.h"
#include "runtime/widgets/shown_list_view.h"

namespace velkaro::app {

// Opens the host's views over the page for the footer keys and has the page created anew when the
// access level changes. The constructor hooks into three places: the host's key callback, the
// access control's listeners and the application's event filter. Views are opened through open(),
// which keeps the current one in view_ and dismisses the one before it. A level change arrives
// through the listener and only queues the creation, with creating_ marking one that is still
// pending.
HostKeys::HostKeys(runtime::Environment& environment, PanelHost& host,
                   std::function<std::string()> lineState, std::function<void()> createAgain)
    : environment_(environment),
      host_(host),
      lineState_(std::move(lineState)),
      createAgain_(std::move(createAgain)) {
    host_.setHostKeys([this](std::int16_t key) { press(key); });
    listener_ = environment_.access().addListener([this](runtime::access::AccessControl::Change c) {
        if (c == runtime::access::AccessControl::Change::Level) levelChanged();
    });
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

HostKeys::~HostKeys() {
    // The listener captures this, so it has to be removed before the object goes. The event filter
    // needs no such step, as Qt drops a destroyed filter object by itself.
    environment_.access().removeListener(listener_);
    host_.setHostKeys({});
}

void HostKeys::press(std::int16_t key) {
    // site() throws HostError without a page, so that holds for every key, even one that opens no
    // view.
    QWidget& page = host_.site().widget();
    const runtime::TextCatalogue& texts = environment_.texts();
    switch (key) {
        case 3:
            openLogin();
            break;
        case 5:
            open(new runtime::ShownListView(page, texts, environment_.shown()));
            break;
        case 9:
            open(new runtime::InformationView(page, texts,
                                              informationLines(environment_, lineState_())));
            break;
        case 1:
        case 2:
        case 11:
            environment_.notices().tell(runtime::hostText(texts, runtime::HostText::NoPage));
            break;
        default:
            break;  // a key the project put to no use of the host's
    }
}

runtime::LoginView* HostKeys::openLogin() {
    if (!host_.alive()) return nullptr;
    // A login view that is already open is kept, since open() would dismiss it and put a fresh one
    // in its place.
    if (auto* login = dynamic_cast<runtime::LoginView*>(view_.data())) return login;
    auto* login =
        new runtime::LoginView(host_.site().widget(), environment_.access(), environment_.texts());
    open(login);
    return login;
}

void HostKeys::open(runtime::PageOverlay* view) {
    if (view_) view_->dismiss();
    view_ = view;
}

void HostKeys::login(const std::string& name, const std::string& secret) {
    if (runtime::LoginView* view = openLogin()) {
        view->attempt(name, secret);
    } else {
        environment_.access().login(name, secret);
    }
}

void HostKeys::logout() {
    if (runtime::LoginView* view = openLogin()) {
        view->logOut();
    } else {
        environment_.access().logout();
    }
}

// The level changed in the middle of an event of the page (a key of the login view, a
// timer): the page goes once that event is handled, as a host page's navigation would.
void HostKeys::levelChanged() {
    if (!host_.alive() || creating_) return;
    // Further level changes before the queued call runs return at the check above, so they share
    // one creation.
    creating_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that a level change during the creation queues another one. The
            // page is checked again because it may have been terminated while the call waited.
            creating_ = false;
            if (host_.alive()) createAgain_();
        },
        Qt::QueuedConnection);
}

bool HostKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::KeyPress:
            environment_.access().touched();
            break;
        default:
            break;
    }
    // The base class returns false, so the event still reaches its target.
    return QObject::eventFilter(watched, event);
}

}  // namespace velkaro::app
