// SPDX-License-Identifier: MIT
#pragma once
// The runtime's notices to the operator. The text is made in the current language from the
// project's texts "Notice.1" to "Notice.6" (English where the project has none): applying
// that failed names what was not applied ("Not applied: the clock. The changes stay
// pending."); definitions that cannot be read say that the settings stay locked.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/services.h"
#include "runtime/text_catalogue.h"

namespace velkaro::runtime {

// The text of a notice that applying failed in `parts`.
std::string notAppliedText(const TextCatalogue& texts, const std::vector<host::NotApplied>& parts);
// The text of the notice that the definitions cannot be read.
std::string definitionsUnavailableText(const TextCatalogue& texts);

// Each notice is recorded (for a script's `notices`) and handed to `display`, which shows
// it to the operator; a script run displays nothing.
class OperatorNotices : public host::Notices {
  public:
    using Display = std::function<void(const std::string& text)>;
    OperatorNotices(const TextCatalogue& texts, Display display)
        : texts_(texts), display_(std::move(display)) {}

    void notApplied(const std::vector<host::NotApplied>& parts) override;
    void definitionsUnavailable() override;

    // The notices given since the last call, in order.
    std::vector<std::string> take() { return std::exchange(given_, {}); }

  private:
    void give(std::string text);

    const TextCatalogue& texts_;
    Display display_;
    std::vector<std::string> given_;
};

// Shows a notice in a window run: a banner across the foot of the active window's page,
// above its footer, for eight seconds or until touched.
void showNoticeBanner(const std::string& text);

}  // namespace velkaro::runtime
