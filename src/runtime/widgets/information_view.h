// SPDX-License-Identifier: MIT
#pragma once
// The host's information view, opened by footer key 9 over the page: what the panel is and
// how it stands (the host gives the lines: program version, project, panel, machine, line of
// panels, access level and user), and a Close key.

#include <string>
#include <utility>
#include <vector>

#include "runtime/core/text_catalogue.h"
#include "runtime/widgets/page_overlay.h"

namespace velkaro::runtime {

class InformationView : public PageOverlay {
  public:
    using Lines = std::vector<std::pair<std::string, std::string>>;  // caption, value
    InformationView(QWidget& page, const TextCatalogue& texts, const Lines& lines);
};

}  // namespace velkaro::runtime
