// SPDX-License-Identifier: MIT
// The factory of a site's child controls.

#include "runtime/widgets/controls/command_button.h"
#include "runtime/widgets/controls/definition_input.h"
#include "runtime/widgets/controls/entry_mask.h"
#include "runtime/widgets/controls/field.h"
#include "runtime/widgets/controls/footer.h"
#include "runtime/widgets/controls/header.h"
#include "runtime/widgets/controls/image.h"
#include "runtime/widgets/controls/key.h"
#include "runtime/widgets/controls/language_selector.h"
#include "runtime/widgets/controls/numeric_input.h"
#include "runtime/widgets/controls/picture_box.h"
#include "runtime/widgets/controls/shape.h"
#include "runtime/widgets/controls/switch.h"
#include "runtime/widgets/controls/text_index.h"
#include "runtime/widgets/controls/text_label.h"
#include "runtime/widgets/controls/timer.h"
#include "runtime/widgets/controls/user_control_site.h"

namespace velkaro::runtime {

namespace {

// A placement for the kinds that are created from a name alone, such as the timer. Container and
// index keep the defaults of host::Placement, and make() reads them like those of any other
// placement.
host::Placement named(const std::string& name) {
    host::Placement at;
    at.name = name;
    return at;
}

}  // namespace

// Every create method below ends here. The control is built with its setup first and the kind's
// own arguments after it, then stored in children_, which owns it. The caller gets a reference and
// must not delete it.
template <class Kind, class... Args>
Kind& SiteControl::make(const host::Placement& at, Args&&... args) {
    // A child lies in its container's widget, or in the site's own.
    ControlCore* container = coreOf(at.container);
    // coreOf() gives nullptr for a control the runtime did not make, and a control that is not
    // drawn has no view. In both cases the child lies directly on the site.
    QWidget* parent =
        container != nullptr && container->view() != nullptr ? container->view() : view();
    // A negative index means the control is no element of an array. "Fahne" with index 2 on the
    // site "Selection" becomes "Selection.Fahne(2)"; on the page, whose script name is empty, it
    // stays "Fahne(2)". The container takes no part in the name.
    std::string name = at.index >= 0 ? at.name + "(" + std::to_string(at.index) + ")" : at.name;
    if (!scriptName().empty()) name = scriptName() + "." + name;
    auto made = std::make_unique<Kind>(ControlSetup{context(), parent, std::move(name), at},
                                       std::forward<Args>(args)...);
    // Taken before the move, because `made` is empty afterwards. The reference is to the control
    // itself, so it does not depend on where children_ keeps its entry.
    Kind& kind = *made;
    children_.push_back(Child{at.name, at.index, &kind, std::move(made)});
    return kind;
}

host::Image& SiteControl::createImage(const host::Placement& at) {
    return make<ImageControl>(at);
}

host::Shape& SiteControl::createShape(const host::Placement& at) {
    return make<ShapeControl>(at);
}

host::CommandButton& SiteControl::createCommandButton(const host::Placement& at) {
    return make<CommandButtonControl>(at);
}

host::TextLabel& SiteControl::createTextLabel(const host::Placement& at,
                                              const std::string& caption) {
    return make<TextLabelControl>(at, caption);
}

// Makes the same class as createVisiWinPictureBox(); the two calls differ only in the type name
// they pass.
host::PictureBox& SiteControl::createPictureBox(const host::Placement& at) {
    return make<PictureBoxControl>(at, "PictureBox");
}

host::PictureBox& SiteControl::createVisiWinPictureBox(const host::Placement& at) {
    return make<PictureBoxControl>(at, "VWSPicBox");
}

host::Timer& SiteControl::createTimer(const std::string& name, int interval, bool enabled) {
    return make<TimerControl>(named(name), interval, enabled);
}

host::NumericInput& SiteControl::createNumericInput(const host::Placement& at,
                                                    const std::string& binding) {
    return make<NumericInputControl>(at, binding);
}

host::TextIndex& SiteControl::createTextIndex(const host::Placement& at, const std::string& text) {
    return make<TextIndexControl>(at, text);
}

host::LanguageSelector& SiteControl::createLanguageSelector(const std::string& name) {
    return make<LanguageSelectorControl>(named(name));
}

host::Key& SiteControl::createKey(const host::Placement& at) {
    return make<KeyControl>(at);
}

host::EntryMask& SiteControl::createEntryMask(const host::Placement& at) {
    return make<EntryMaskControl>(at);
}

host::DefinitionInput& SiteControl::createDefinitionInput(const host::Placement& at, bool passwort,
                                                          bool grenzen) {
    return make<DefinitionInputControl>(at, passwort, grenzen);
}

host::Switch& SiteControl::createSwitch(const host::Placement& at) {
    return make<SwitchControl>(at);
}

host::Footer& SiteControl::createFooter(const host::Placement& at, bool mithilfe) {
    return make<FooterControl>(at, mithilfe);
}

host::Header& SiteControl::createHeader(const host::Placement& at) {
    return make<HeaderControl>(at);
}

host::Field& SiteControl::createField(const host::Placement& at) {
    return make<FieldControl>(at);
}

// A site within a site. Its children get their names through its own make(), so names chain: "C"
// on the site "B(1)" of the site "A" is "A.B(1).C".
host::UserControlSite& SiteControl::createUserControl(const host::Placement& at,
                                                      const std::string& typeName) {
    return make<SiteControl>(at, typeName);
}

}  // namespace velkaro::runtime
