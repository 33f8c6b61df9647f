// SPDX-License-Identifier: MIT
#include "runtime/widgets/page_driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

#include "runtime/widgets/controls/definition_input.h"
#include "runtime/widgets/controls/entry_mask.h"
#include "runtime/widgets/controls/footer.h"
#include "runtime/widgets/controls/picture_box.h"
#include "runtime/widgets/controls/user_control_site.h"

namespace velkaro::runtime {

namespace {

// Sends the operator's touch of `widget` at `at`: a press and a release of the left button.
void sendTouch(QWidget& widget, QPoint at) {
    // Both events carry this one pair of positions, so the release is reported where the press was
    // even if the press handler moves the widget. They live on the stack because sendEvent()
    // delivers at once and takes no ownership.
    const QPointF local(at);
    const QPointF global(widget.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    // The button that changed is the left one, but the buttons still held are none, as Qt reports
    // a release.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// The text a key types: its character for the printable keys of the ASCII range.
QString typedText(int key) {
    // In this range Qt's key codes equal the character codes: Key_5 is 0x35 and types "5". Return
    // and Escape have codes above it and type nothing.
    return key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde ? QString(QChar(key)) : QString();
}

// The first child of `site` and of its nested sites, depth first, that is a `Kind`.
template <class Kind>
Kind* findKind(const SiteControl& site, bool (*wanted)(const Kind&)) {
    // A child is tested before its own children, and its whole subtree before its next sibling. A
    // child of the right type that `wanted` refuses does not end the search.
    for (host::Control* control : site.children()) {
        if (auto* kind = dynamic_cast<Kind*>(control); kind != nullptr && wanted(*kind))
            return kind;
        if (auto* nested = dynamic_cast<const SiteControl*>(control))
            if (Kind* found = findKind(*nested, wanted)) return found;
    }
    return nullptr;
}

}  // namespace

host::Control* PageDriver::find(const std::string& path) {
    host::Control* control = &root_;
    // Each pass takes one name off the front: "Flag.Anzeige" looks up "Flag" in the root, then
    // "Anzeige" in the site found. An empty path skips the loop and yields the root.
    std::string_view rest = path;
    while (!rest.empty()) {
        const auto* site = dynamic_cast<const SiteControl*>(control);
        // A name is still left, but a control that is no site has no children to look it up in.
        if (site == nullptr) return nullptr;
        const std::size_t dot = rest.find('.');
        control = site->child(rest.substr(0, dot));
        if (control == nullptr) return nullptr;
        // The last name has no dot and must be handled apart: npos + 1 wraps to 0, which would
        // leave the same name in `rest` and repeat the lookup.
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    return control;
}

host::Surface* PageDriver::surfaceOf(const std::string& path) {
    host::Control* control = find(path);
    // A path that find() does not know arrives here as nullptr; both casts then give nullptr, and
    // so does the method.
    if (auto* box = dynamic_cast<host::PictureBox*>(control)) return &box->surface();
    if (auto* site = dynamic_cast<host::UserControlSite*>(control)) return &site->surface();
    return nullptr;
}

std::vector<std::string> PageDriver::takeDrawing(const std::string& path) {
    host::Control* control = find(path);
    // The casts are to the runtime's own classes, through which the recording surface is reached.
    // An unknown path gives an empty list, just as a surface with nothing recorded does.
    if (auto* box = dynamic_cast<PictureBoxControl*>(control))
        return box->recordingSurface().takeRecord();
    if (auto* site = dynamic_cast<SiteControl*>(control))
        return site->recordingSurface().takeRecord();
    return {};
}

bool PageDriver::click(const std::string& path) {
    ControlCore* control = coreOf(find(path));
    if (control == nullptr) return false;
    QWidget* view = control->view();
    // The result tells whether the control was found, not whether it was touched: one without a
    // view or not operable gets no event, and true is still returned.
    if (view != nullptr && control->operable()) sendTouch(*view, view->rect().center());
    return true;
}

bool PageDriver::clickFooterKey(int key) {
    auto* footer = findKind<FooterControl>(root_, [](const FooterControl&) { return true; });
    // The key number is checked before keyRect() is asked for it. As in click(), a footer that is
    // not operable gets no touch but still counts as found.
    if (footer == nullptr || key < 1 || key > FooterControl::kKeys) return false;
    if (footer->operable()) sendTouch(*footer->view(), footer->keyRect(key).center());
    return true;
}

bool PageDriver::touch(int x, int y) {
    QWidget* page = root_.view();
    // The right and bottom edges are exclusive: on a page 800 pixels wide, x = 799 is inside and x
    // = 800 is not.
    if (!page->rect().contains(x, y)) return false;
    const QPoint at(x, y);
    // As the toolkit delivers a real press: to the widget under the finger, and the release
    // to the same widget; each passes on to its parent what it does not take.
    QWidget* receiver = page->childAt(at);
    if (receiver == nullptr) receiver = page;
    // The event needs the receiver's own coordinates: a touch at (130, 60) on a child whose corner
    // is at (100, 50) of the page arrives as (30, 10).
    sendTouch(*receiver, receiver->mapFrom(page, at));
    return true;
}

bool PageDriver::pressKey(const std::string& name) {
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(name));
    // The count is tested first, so that sequence[0] exists when it is read. A name that stands
    // for several strokes in a row is refused too.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return false;
    const int key = sequence[0].key();
    const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
    QWidget* page = root_.view();
    // A keyboard reaches the active window: the page's, as on the panel.
    if (!page->isActiveWindow()) {
        // The activation may arrive as an event, so pending events are handled before the focus is
        // asked for below.
        page->activateWindow();
        QCoreApplication::processEvents();
    }
    QWidget* receiver = QApplication::focusWidget();
    // When the focus is nowhere or in another window, the key goes to the widget the page itself
    // remembers as its focus, and failing that to the page.
    if (receiver == nullptr || receiver->window() != page) receiver = page->focusWidget();
    if (receiver == nullptr) receiver = page;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, typedText(key));
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, typedText(key));
    QApplication::sendEvent(receiver, &release);
    return true;
}

host::EntryMask* PageDriver::openEntryMask() {
    return findKind<EntryMaskControl>(root_,
                                      [](const EntryMaskControl& mask) { return mask.aktiv(); });
}

bool PageDriver::enterValue(host::EntryMask& mask, const std::string& text) {
    // A mask of another class than the runtime's gives false, the same answer as a refused text.
    auto* ours = dynamic_cast<EntryMaskControl*>(&mask);
    return ours != nullptr && ours->enter(text);
}

void PageDriver::closeEntryMask(host::EntryMask& mask) {
    if (auto* ours = dynamic_cast<EntryMaskControl*>(&mask)) ours->close();
}

host::DefinitionInput* PageDriver::openDefinitionInput() {
    return findKind<DefinitionInputControl>(
        root_, [](const DefinitionInputControl& editor) { return editor.aktiv(); });
}

bool PageDriver::enterDefinition(host::DefinitionInput& editor, std::int16_t pass,
                                 std::optional<double> min, std::optional<double> max) {
    auto* ours = dynamic_cast<DefinitionInputControl*>(&editor);
    return ours != nullptr && ours->enter(pass, min, max);
}

void PageDriver::closeDefinitionInput(host::DefinitionInput& editor) {
    if (auto* ours = dynamic_cast<DefinitionInputControl*>(&editor)) ours->close();
}

void PageDriver::cancelDefinitionInput(host::DefinitionInput& editor) {
    if (auto* ours = dynamic_cast<DefinitionInputControl*>(&editor)) ours->cancel();
}

}  // namespace velkaro::runtime
