// SPDX-License-Identifier: MIT
#pragma once
// The page's setting of the clock, journaled: a row of kind "clock" with the time before
// and the time set, so that the jump of the rows' times after it is explained; the row's
// level and panel say who set it. A setting that fails, or sets the time it was (to the
// second), records nothing.

#include "host/services.h"
#include "runtime/journal/journal.h"

namespace velkaro::runtime {

class JournaledClock : public host::SystemClock {
  public:
    // Neither is owned; both must outlive this.
    JournaledClock(host::SystemClock& clock, Journal& journal) : clock_(clock), journal_(journal) {}

    host::DateTime now() override { return clock_.now(); }
    void set(const host::DateTime& moment) override;

  private:
    host::SystemClock& clock_;
    Journal& journal_;
};

}  // namespace velkaro::runtime
