// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/language_selector.h"

namespace velkaro::runtime {

// Keeps no language or text of its own: the property and the methods pass straight through to the
// run's shared text catalogue, so a language set here changes the one that other controls'
// listeners follow.
LanguageSelectorControl::LanguageSelectorControl(const ControlSetup& setup)
    : ControlImpl(setup, "VWSLangSelect", Drawn::No) {
    properties_.add(
        "Language", Kind::Number, [this] { return Variant(language()); },
        [this](const Variant& v) { setLanguage(v.toInteger()); });
}

std::int16_t LanguageSelectorControl::language() const {
    return context().texts.language();
}

void LanguageSelectorControl::setLanguage(std::int16_t lcid) {
    context().texts.setLanguage(lcid);
}

std::string LanguageSelectorControl::text(const std::string& key) const {
    return context().texts.text(key);
}

}  // namespace velkaro::runtime
