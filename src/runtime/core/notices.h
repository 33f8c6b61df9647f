// SPDX-License-Identifier: MIT
#pragma once
// The runtime's notices to the operator. The text is made in the current language from the
// project's texts "Notice.1" to "Notice.8" (English where the project has none): applying
// that failed names what was not applied ("Not applied: the clock. The changes stay
// pending."); definitions that cannot be read say that the settings stay locked; a touch on
// a locked setting names the access level it needs ("Locked: access level 3 needed").

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/services.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/text_catalogue.h"

namespace velkaro::runtime {

// The text of a notice that applying failed in `parts`.
std::string notAppliedText(const TextCatalogue& texts, const std::vector<host::NotApplied>& parts);
// The text of the notice that the definitions cannot be read.
std::string definitionsUnavailableText(const TextCatalogue& texts);
// The text of the notice that a touched setting is locked (see host::Notices).
std::string settingLockedText(const TextCatalogue& texts, std::optional<std::int16_t> level);

// Each notice is recorded (for a script's `notices`) and shown to the operator for its time
// on the run's scheduler (eight seconds, two for a locked setting), until the next notice
// takes its place or the operator touches it away.
class OperatorNotices : public host::Notices {
  public:
    // Shows `text` to the operator; "" takes the notice shown away.
    using Display = std::function<void(const std::string& text)>;
    static constexpr int kNoticeMs = 8000;
    static constexpr int kLockedSettingMs = 2000;

    OperatorNotices(const TextCatalogue& texts, Scheduler& scheduler)
        : texts_(texts), scheduler_(scheduler) {}
    ~OperatorNotices() override;

    void notApplied(const std::vector<host::NotApplied>& parts) override;
    void definitionsUnavailable() override;
    void settingLocked(std::optional<std::int16_t> level) override;
    // A notice of the runtime's own (a login refused, a key without a page), its text
    // already in the current language, shown for kNoticeMs.
    void tell(std::string text) { give(std::move(text), kNoticeMs); }

    // The notices given since the last call, in order.
    std::vector<std::string> take() { return std::exchange(given_, {}); }
    // The notice the operator sees now, "" when none.
    const std::string& shown() const { return shown_; }
    // The operator touched the notice away.
    void dismiss();
    // Where notices are shown from now on (the notice shown at once); an empty one shows
    // nowhere, while the notices are still given and timed.
    void setDisplay(Display display);
    // `observer` hears each notice as it is given.
    void setObserver(std::function<void(const std::string& text)> observer) {
        observer_ = std::move(observer);
    }

  private:
    void give(std::string text, int milliseconds);
    void stopTimer();

    const TextCatalogue& texts_;
    Scheduler& scheduler_;
    Display display_;
    std::function<void(const std::string& text)> observer_;
    std::vector<std::string> given_;
    std::string shown_;
    std::optional<Scheduler::TimerId> timer_;
};

}  // namespace velkaro::runtime
