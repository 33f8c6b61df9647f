// SPDX-License-Identifier: MIT
#include "runtime/controls/language_selector.h"

#include "runtime/environment.h"

namespace velkaro::runtime {

// Passes language reads, language switches and text lookups on to the environment's text
// catalogue. It stores no language itself, so a switch made elsewhere shows here too, and
// "Language" goes through the same two methods as direct calls.
LanguageSelectorControl::LanguageSelectorControl(const ControlSetup& setup)
    : ControlImpl(setup, "VWSLangSelect", Drawn::No) {
    properties_.add(
        "Language", Kind::Number, [this] { return Variant(language()); },
        [this](const Variant& v) { setLanguage(v.toInteger()); });
}

std::int16_t LanguageSelectorControl::language() const {
    return environment().texts().language();
}

void LanguageSelectorControl::setLanguage(std::int16_t lcid) {
    environment().texts().setLanguage(lcid);
}

std::string LanguageSelectorControl::text(const std::string& key) const {
    return environment().texts().text(key);
}

}  // namespace velkaro::runtime
