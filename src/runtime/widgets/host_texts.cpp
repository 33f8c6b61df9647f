// SPDX-License-Identifier: MIT
#include "runtime/widgets/host_texts.h"

namespace velkaro::runtime {

namespace {

// Pairs each host text with its English wording and its catalogue key. The English is looked up
// first and handed on as the fallback, so the catalogue's text wins where there is one.
const char* english(HostText which) {
    switch (which) {
        case HostText::NoPage:
            return "This panel has one page: there is no other page to go to";
        case HostText::Information:
            return "Information";
        case HostText::Version:
            return "Program version";
        case HostText::Project:
            return "Project";
        case HostText::Panel:
            return "Panel";
        case HostText::Machine:
            return "Machine";
        case HostText::Line:
            return "Line of panels";
        case HostText::AccessLevel:
            return "Access level";
        case HostText::User:
            return "User";
        case HostText::Close:
            return "Close";
        case HostText::Reports:
            return "Error reports and notices";
        case HostText::NoneYet:
            return "None so far";
        case HostText::NotShared:
            return "not shared";
        case HostText::NoMachine:
            return "none";
        case HostText::Nobody:
            return "nobody";
        case HostText::ErrorReport:
            return "Error report";
        case HostText::Notice:
            return "Notice";
    }
    // Reached only by a number outside the enumeration, as each enumerator has its case above.
    return "";
}

}  // namespace

std::string hostText(const TextCatalogue& texts, HostText which) {
    // The enumerator's number is the key: Version is 3, so "Host.3". Inserting one in the middle
    // would shift the keys of those after it.
    return texts.textOr("Host." + std::to_string(static_cast<int>(which)), english(which));
}

}  // namespace velkaro::runtime
