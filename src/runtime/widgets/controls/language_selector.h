// SPDX-License-Identifier: MIT
#pragma once
// The HMI runtime's language selector (VWSLangSelect): not drawn; the current language of
// the run's text catalogue (property "Language") and the text of a key. Switching the
// language re-resolves every text of the page at once.

#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class LanguageSelectorControl : public ControlImpl<host::Control>, public host::LanguageSelector {
  public:
    explicit LanguageSelectorControl(const ControlSetup& setup);

    std::int16_t language() const override;
    void setLanguage(std::int16_t lcid) override;
    std::string text(const std::string& key) const override;
};

}  // namespace velkaro::runtime
