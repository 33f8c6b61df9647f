// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/footer.h"

#include <QKeyEvent>
#include <algorithm>

#include "base/failure.h"
#include "base/panel_look.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

namespace {
// How much of a locked key's face shows: its picture and caption are dimmed alike.
constexpr double kLockedOpacity = 0.4;
// The text number of the captions OK and ESC that keys 10 and 11 show while the page holds
// changes.
constexpr std::int16_t kOkEscText = 10000;
// The smallest size of a caption, in pixels.
constexpr int kSmallestCaption = 8;
}  // namespace

// The by-name properties are thin wrappers over the typed accessors, so a script and a typed
// caller get the same key check and the same repaint. The language listener captures this, so it
// must be taken off again in the destructor. It resolves the captions of the whole row first and
// repaints once.
FooterControl::FooterControl(const ControlSetup& setup, bool mithilfe)
    : ControlImpl(setup, "MorvekFußzeile"), mithilfe_(mithilfe) {
    properties_.addIndexed(
        "TasteFreigabe", Kind::Number,
        [this](std::int16_t key) { return Variant(tasteFreigabe(key)); },
        [this](std::int16_t key, const Variant& v) { setTasteFreigabe(key, v.toBoolean()); });
    properties_.addIndexed(
        "TasteText", Kind::Number, [this](std::int16_t key) { return Variant(tasteText(key)); },
        [this](std::int16_t key, const Variant& v) { setTasteText(key, v.toInteger()); });
    // Both names work on the one colour a key has: what is written under either is read back under
    // both.
    for (const char* name : {"TasteFarbe", "TasteFarbeAktuell"})
        properties_.addIndexed(
            name, Kind::Colour,
            [this](std::int16_t key) { return Variant(tasteFarbeAktuell(key)); },
            [this](std::int16_t key, const Variant& v) { setTasteFarbe(key, v.toLong()); });
    properties_.addIndexed(
        "TasteBild", Kind::Text, [this](std::int16_t key) { return Variant(tasteBild(key)); },
        [this](std::int16_t key, const Variant& v) { setTasteBild(key, v.toString()); });
    properties_.addIndexed("Caption", Kind::Text,
                           [this](std::int16_t key) { return Variant(caption(key)); });
    properties_.add("MitHilfe", Kind::Number, [this] { return Variant(mithilfe_); });
    languageListener_ = context().texts.addListener([this] {
        for (Taste& t : tasten_) resolveCaption(t);
        repaint();
    });
}

FooterControl::~FooterControl() {
    context().texts.removeListener(languageListener_);
}

const FooterControl::Taste& FooterControl::taste(int key) const {
    // Keys count from 1 and the array from 0, so the range is checked before the subtraction: key
    // 0 would otherwise reach index -1.
    if (key < 1 || key > kKeys) throw failures::subscriptOutOfRange();
    return tasten_[key - 1];
}

FooterControl::Taste& FooterControl::taste(int key) {
    // Borrows the const overload so that the range check stands in one place. The cast takes away
    // only the const added on this line.
    return const_cast<Taste&>(static_cast<const FooterControl*>(this)->taste(key));
}

bool FooterControl::tasteFreigabe(int key) const {
    return taste(key).freigabe;
}

void FooterControl::setTasteFreigabe(int key, bool operable) {
    Taste& t = taste(key);
    if (t.freigabe == operable) return;
    t.freigabe = operable;
    repaint();
}

std::int16_t FooterControl::tasteText(int key) const {
    return taste(key).textNumber;
}

void FooterControl::setTasteText(int key, std::int16_t textNumber) {
    Taste& t = taste(key);
    // An unchanged number returns before the pending-changes report below as well: setting key 10
    // to 10000 twice reports once, and a later different number reports that no changes are
    // pending.
    if (t.textNumber == textNumber) return;
    t.textNumber = textNumber;
    resolveCaption(t);
    repaint();
    // Key 10 captioned OK: the page holds changes until OK or ESC.
    if (key == 10) context().operatorInterface.setChangesPending(textNumber == kOkEscText);
}

void FooterControl::resolveCaption(Taste& t) {
    // Number 0 never reaches the catalogue; 10000, for instance, asks it for "Footer.10000".
    t.caption = t.textNumber == 0 ? std::string()
                                  : context().texts.text("Footer." + std::to_string(t.textNumber));
}

void FooterControl::setTasteFarbe(int key, Colour colour) {
    Taste& t = taste(key);
    if (t.farbe == colour) return;
    t.farbe = colour;
    repaint();
}

Colour FooterControl::tasteFarbeAktuell(int key) const {
    return taste(key).farbe;
}

std::string FooterControl::tasteBild(int key) const {
    return taste(key).bild;
}

void FooterControl::setTasteBild(int key, const std::string& picture) {
    Taste& t = taste(key);
    // Names are compared, not file contents. Setting the same name again loads nothing, even when
    // the first load failed and left the key without a picture.
    if (t.bild == picture) return;
    t.bild = picture;
    t.picture = keyPicture(picture);
    repaint();
}

// A key's picture; none for "" and for a file that cannot be loaded. The runtime's picture
// cache keeps it decoded, so that OK and ESC switching roles play no metafile again.
host::PicturePtr FooterControl::keyPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    try {
        return context().pictures.load(context().paths.fullPath(name));
    } catch (const Failure&) {
        return nullptr;
    }
}

std::string FooterControl::caption(int key) const {
    return taste(key).caption;
}

QRect FooterControl::keyRect(int key) const {
    const int width = view()->width();
    // Multiplying before dividing spreads the rounding over the row and leaves no gap, as the
    // right end of one key is the left end of the next. At a width of 800, key 1 covers 0 to 72,
    // key 2 starts at 72 and ends at 145, and key 11 ends exactly at 800.
    const int left = (key - 1) * width / kKeys;
    const int right = key * width / kKeys;
    return QRect(left, 0, right - left, view()->height());
}

QFont FooterControl::captionFont() const {
    QFont font = qtFont(host::Font{kPanelFont, 9});
    // Tries sizes downwards, one pixel at a time: a height of 120 starts at 20. The start is never
    // below the smallest caption size, so the loop is sure to reach it and end there, whether or
    // not the captions fit at that size.
    for (int pixels = std::max(kSmallestCaption, view()->height() / 6);; --pixels) {
        font.setPixelSize(pixels);
        if (pixels == kSmallestCaption) return font;
        bool fits = true;
        // One caption that does not fit rejects the size for the whole row; keys without a caption
        // do not count.
        for (int key = 1; key <= kKeys && fits; ++key) {
            const QString caption = QString::fromStdString(tasten_[key - 1].caption);
            fits = caption.isEmpty() || captionFits(font, faceOf(keyRect(key)).width(), caption);
        }
        if (fits) return font;
    }
}

int FooterControl::keyAt(QPoint at) const {
    for (int key = 1; key <= kKeys; ++key)
        if (keyRect(key).contains(at)) return key;
    // 0 stands for no key, the same value pressedKey_ holds while nothing is pressed.
    return 0;
}

void FooterControl::paint(QPainter& painter) {
    painter.fillRect(view()->rect(), qtColour(backColor_));
    painter.setFont(captionFont());
    for (int key = 1; key <= kKeys; ++key) {
        const Taste& t = tasten_[key - 1];
        const QRect area = keyRect(key);
        // A disabled footer shows its whole row as locked, whatever the keys' own settings.
        const bool operable = t.freigabe && view()->isEnabled();
        const bool down = operable && key == pressedKey_;
        painter.fillRect(area, down ? palette::colour(palette::Role::Pressed) : qtColour(t.farbe));
        drawEdge(painter, area, down ? Edge::Sunken : Edge::Raised);
        const QColor text = palette::colour(operable ? palette::Role::Text : palette::Role::Locked);
        // A locked key looks locked, its picture too; a pressed one sinks by a pixel.
        painter.setOpacity(operable ? 1.0 : kLockedOpacity);
        const QColor face = down ? palette::colour(palette::Role::Pressed) : qtColour(t.farbe);
        // The face colour is handed over only for an operable key, whose caption then gets a halo
        // where it would be hard to read. A locked key's caption is drawn plain and dimmed.
        drawKeyFace(painter, faceOf(area).translated(down ? 1 : 0, down ? 1 : 0),
                    pictureImage(t.picture), QString::fromStdString(t.caption), text,
                    operable ? std::optional(face) : std::nullopt);
        // The next key's fill and edge are drawn before its own opacity is set, so they would come
        // out dimmed after a locked key without this.
        painter.setOpacity(1.0);
    }
}

void FooterControl::pressed(QPoint at) {
    // A locked key is recorded too; paint does not sink it and clicked does not raise it.
    pressedKey_ = keyAt(at);
    repaint();
}

void FooterControl::released() {
    // clicked compares with pressedKey_, so a click counts only if it is delivered before this
    // reset.
    pressedKey_ = 0;
    repaint();
}

int FooterControl::operableKey(int key, int direction) const {
    const auto operable = [this](int k) { return k >= 1 && k <= kKeys && tasten_[k - 1].freigabe; };
    // With direction 0 the search starts at the key itself, then looks one step left, one step
    // right, two left and so on: from a locked key 10 with 9 and 11 operable it gives 9. With a
    // direction it starts one step away, so from 11 to the right it finds nothing and stays at 11.
    // Distances up to 10 span the whole row.
    for (int distance = direction == 0 ? 0 : 1; distance < kKeys; ++distance) {
        for (const int step : {-1, 1}) {
            if (direction != 0 && step != direction) continue;
            if (operable(key + step * distance)) return key + step * distance;
        }
    }
    return key;
}

void FooterControl::focusGained() {
    // The key chosen last may have been locked since. The choice is settled before focusMoved is
    // reported, because focusRect is derived from it.
    chosenKey_ = operableKey(chosenKey_, 0);
    context().operatorInterface.focusMoved();
}

bool FooterControl::keyPressed(const QKeyEvent& key) {
    OperatorInterface& operatorInterface = context().operatorInterface;
    switch (key.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            chosenKey_ = operableKey(chosenKey_, key.key() == Qt::Key_Left ? -1 : 1);
            operatorInterface.setKeyboardShown(true);
            operatorInterface.focusMoved();
            return true;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // While the keyboard display is off, these keys are reported as not handled and click
            // nothing; Left or Right turns it on first.
            if (!operatorInterface.keyboardShown()) return false;
            // The chosen key can be locked, either since it was chosen or because no key is
            // operable. The keystroke is then used up without a click.
            if (tasten_[chosenKey_ - 1].freigabe)
                raise(onTasteClick, static_cast<std::int16_t>(chosenKey_));
            return true;
        default:
            return false;
    }
}

void FooterControl::clicked(QPoint at) {
    const int key = keyAt(at);
    // Press and click must fall on the same key. The test for 0 is needed on its own: a press and
    // a click both outside the keys would match as 0 and index the array at -1.
    if (key == 0 || key != pressedKey_ || !tasten_[key - 1].freigabe) return;
    raise(onTasteClick, static_cast<std::int16_t>(key));
}

}  // namespace velkaro::runtime
