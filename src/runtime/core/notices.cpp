// SPDX-License-Identifier: MIT
#include "runtime/core/notices.h"

namespace velkaro::runtime {

namespace {

// Makes the texts of the operator's notices and keeps at most one of them on show. Each notice
// goes through give, which tells the observer, records the text, makes it the shown one and starts
// the timer that ends in dismiss. The shown text and its timer belong together: a new notice
// replaces both, dismiss ends both.
std::string partText(const TextCatalogue& texts, host::NotApplied part) {
    switch (part) {
        case host::NotApplied::Clock:
            return texts.textOr("Notice.2", "the clock");
        case host::NotApplied::Variables:
            return texts.textOr("Notice.3", "the settings of the panel");
        case host::NotApplied::PresetsFile:
            return texts.textOr("Notice.4", "the presets file");
        case host::NotApplied::ProjectFile:
            return texts.textOr("Notice.5", "the line display's entries of the project");
    }
    return {};
}

}  // namespace

std::string notAppliedText(const TextCatalogue& texts, const std::vector<host::NotApplied>& parts) {
    std::string list;
    for (host::NotApplied part : parts) {
        if (!list.empty()) list += ", ";
        list += partText(texts, part);
    }
    // With the English texts, a failed clock and presets file give "Not applied: the clock, the
    // presets file. The changes stay pending."
    return texts.textOr("Notice.1", "Not applied: %1. The changes stay pending.", {list});
}

std::string definitionsUnavailableText(const TextCatalogue& texts) {
    return texts.textOr("Notice.6",
                        "The preset definitions cannot be read: the settings stay locked.");
}

std::string settingLockedText(const TextCatalogue& texts, std::optional<std::int16_t> level) {
    if (!level)
        return texts.textOr("Notice.8", "Locked: the date and time are not set on this panel");
    return texts.textOr("Notice.7", "Locked: access level %1 needed", {std::to_string(*level)});
}

// The timer's callback captures this, so it must not outlive the object; the scheduler has to
// outlive it in turn.
OperatorNotices::~OperatorNotices() {
    stopTimer();
}

void OperatorNotices::notApplied(const std::vector<host::NotApplied>& parts) {
    give(notAppliedText(texts_, parts), kNoticeMs);
}

void OperatorNotices::definitionsUnavailable() {
    give(definitionsUnavailableText(texts_), kNoticeMs);
}

void OperatorNotices::settingLocked(std::optional<std::int16_t> level) {
    give(settingLockedText(texts_, level), kLockedSettingMs);
}

void OperatorNotices::dismiss() {
    stopTimer();
    shown_.clear();
    if (display_) display_(shown_);
}

void OperatorNotices::setDisplay(Display display) {
    display_ = std::move(display);
    if (display_ && !shown_.empty()) display_(shown_);
}

void OperatorNotices::give(std::string text, int milliseconds) {
    if (observer_) observer_(text);
    given_.push_back(text);
    shown_ = std::move(text);
    // A timer left running would take the new notice away early: a locked setting touched one
    // second before another notice would end that one after a second.
    stopTimer();
    timer_ = scheduler_.start(milliseconds, [this] { dismiss(); });
    if (display_) display_(shown_);
}

void OperatorNotices::stopTimer() {
    // timer_ is emptied before the cancel, so the same id is not cancelled twice. When the timer
    // itself runs dismiss, its id is cancelled from within its own callback.
    if (timer_) scheduler_.cancel(*std::exchange(timer_, std::nullopt));
}

}  // namespace velkaro::runtime
