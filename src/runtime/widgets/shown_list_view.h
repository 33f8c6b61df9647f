// SPDX-License-Identifier: MIT
#pragma once
// The host's list of what the run reported, opened by footer key 5 over the page: the
// error reports and the runtime's notices of the run, the newest first, each with its time
// on the run's clock, and a Close key.

#include "runtime/core/shown_log.h"
#include "runtime/core/text_catalogue.h"
#include "runtime/widgets/page_overlay.h"

namespace velkaro::runtime {

class ShownListView : public PageOverlay {
  public:
    // The items of `log` as it holds them now.
    ShownListView(QWidget& page, const TextCatalogue& texts, const ShownLog& log);
};

}  // namespace velkaro::runtime
