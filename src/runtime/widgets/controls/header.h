// SPDX-License-Identifier: MIT
#pragma once
// The maker's header (MorvekHeader): the page's header bar showing the title, the text of
// key "Header.0", in the header language. Sprachen(display LCID) assigns a header
// language to a display language; the title is in the language assigned to the current
// display language, or in the display language itself when none is assigned, and follows
// every language switch. "Sprachen(LCID)" reads the header language that LCID shows,
// "Text" the title shown.

#include <map>

#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class HeaderControl : public ControlImpl<host::Header> {
  public:
    TouchRole touchRole() const override { return TouchRole::Passive; }
    explicit HeaderControl(const ControlSetup& setup);
    ~HeaderControl() override;

    std::int16_t sprachen(std::int16_t displayLcid) const override;
    void setSprachen(std::int16_t displayLcid, std::int16_t headerLcid) override;

  private:
    void paint(QPainter& painter) override;
    void resolve();

    std::map<std::int16_t, std::int16_t> sprachen_;
    std::string title_;
    int languageListener_ = 0;
};

}  // namespace velkaro::runtime
