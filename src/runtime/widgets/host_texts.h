// SPDX-License-Identifier: MIT
#pragma once
// The texts of the host's own views and notices on the page (the information view, the
// list of reports and notices, a key without a page to go to), in the current language of
// the project's text catalogue under the keys "Host.1" to "Host.17", in English where the
// project has none.

#include <string>

#include "runtime/core/text_catalogue.h"

namespace velkaro::runtime {

enum class HostText {
    NoPage = 1,  // keys 1, 2 and 11 of a panel with one page
    Information,
    Version,
    Project,
    Panel,
    Machine,
    Line,
    AccessLevel,
    User,
    Close,
    Reports,
    NoneYet,
    NotShared,  // no line of panels
    NoMachine,
    Nobody,
    ErrorReport,
    Notice,
};

// The text in the current language.
std::string hostText(const TextCatalogue& texts, HostText which);

}  // namespace velkaro::runtime
