// SPDX-License-Identifier: MIT
// The operator's notices in virtual time: a notice given while another is shown takes its
// place for its own whole time, however soon the first one's time would have run out.

#include "runtime/core/notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkaro::runtime {
namespace {

TEST(OperatorNoticesTest, ANoticeGivenOverAnotherIsShownForItsOwnTime) {
    TextCatalogue texts;
    VirtualScheduler time;
    OperatorNotices notices(texts, time);
    std::vector<std::string> displayed;
    notices.setDisplay([&](const std::string& text) { displayed.push_back(text); });
    const std::string locked = settingLockedText(texts, 3);
    const std::string notApplied = notAppliedText(texts, {host::NotApplied::Clock});

    notices.settingLocked(3);  // shown until 2000
    time.advance(1500);
    notices.notApplied({host::NotApplied::Clock});  // shown until 1500 + 8000
    time.advance(OperatorNotices::kNoticeMs - 1);
    EXPECT_EQ(notices.shown(), notApplied);
    time.advance(1);
    EXPECT_EQ(notices.shown(), "");
    EXPECT_EQ(displayed, (std::vector<std::string>{locked, notApplied, ""}));
    EXPECT_EQ(notices.take(), (std::vector<std::string>{locked, notApplied}));
}

}  // namespace
}  // namespace velkaro::runtime
