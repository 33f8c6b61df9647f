// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/header.h"

#include "base/panel_look.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

namespace {
// Paints a raised bar with a title that is looked up in the text catalogue. The display language
// is mapped through the assignments to a header language, and the catalogue is asked for the title
// in that one. Construction, a language switch and a new assignment all go through the same
// resolve step, which keeps the title for painting.
constexpr const char* kTitleKey = "Header.0";
}

HeaderControl::HeaderControl(const ControlSetup& setup) : ControlImpl(setup, "MorvekHeader") {
    properties_.addIndexed(
        "Sprachen", Kind::Number, [this](std::int16_t lcid) { return Variant(sprachen(lcid)); },
        [this](std::int16_t lcid, const Variant& v) { setSprachen(lcid, v.toInteger()); });
    properties_.add("Text", Kind::Text, [this] { return Variant(title_); });
    resolve();
    languageListener_ = context().texts.addListener([this] { resolve(); });
}

HeaderControl::~HeaderControl() {
    context().texts.removeListener(languageListener_);
}

std::int16_t HeaderControl::sprachen(std::int16_t displayLcid) const {
    const auto assigned = sprachen_.find(displayLcid);
    // After 1033 is assigned to 1031, display language 1031 gives 1033, while an unassigned 1036
    // gives 1036.
    return assigned == sprachen_.end() ? displayLcid : assigned->second;
}

void HeaderControl::setSprachen(std::int16_t displayLcid, std::int16_t headerLcid) {
    sprachen_[displayLcid] = headerLcid;
    resolve();
}

void HeaderControl::resolve() {
    const TextCatalogue& texts = context().texts;
    std::string title = texts.text(kTitleKey, sprachen(texts.language()));
    // An assignment for a language not on display usually ends here, without a repaint.
    if (title == title_) return;
    title_ = std::move(title);
    repaint();
}

void HeaderControl::paint(QPainter& painter) {
    const QRect area = view()->rect();
    painter.fillRect(area, qtColour(backColor_));
    drawEdge(painter, area, Edge::Raised);
    painter.setFont(qtFont(host::Font{kPanelFont, 20, true}));
    drawLegibleText(painter, area, Qt::AlignCenter, QString::fromStdString(title_),
                    qtColour(foreColor_), qtColour(backColor_));
}

}  // namespace velkaro::runtime
