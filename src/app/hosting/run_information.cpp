// SPDX-License-Identifier: MIT
#include "app/hosting/run_information.h"

#include "base/failure.h"
#include "runtime/access/level_variables.h"
#include "runtime/widgets/host_texts.h"

namespace velkaro::app {

// Puts the state of the run into text for the information view, with a caption or message standing
// in where a value is missing. describeMachine() words the machine's part and informationLines()
// builds the whole list around it.
std::string describeMachine(const runtime::machine::Machine* machine) {
    if (!machine) return "none";
    // One copy of the state feeds all parts, so device, link and error belong to the same moment.
    const runtime::machine::MachineState state = machine->state();
    std::string link = runtime::machine::linkName(state.link);
    if (state.link == runtime::machine::Link::Unreachable) link += " (" + state.reason + ")";
    return state.device + " | " + link + " | " + state.lastError;
}

runtime::InformationView::Lines informationLines(runtime::Environment& environment,
                                                 const std::string& lineState) {
    using runtime::HostText;
    const runtime::TextCatalogue& texts = environment.texts();
    auto caption = [&](HostText which) { return runtime::hostText(texts, which); };
    std::string level;
    // A failed read puts its description in the place of the level, so the other lines are still
    // shown.
    try {
        level = printed(environment.services().variables->read(runtime::access::kLevelVariable));
    } catch (const Failure& failure) {
        level = failure.description;
    }
    const std::string& user = environment.access().user();
    runtime::machine::Machine* machine = environment.machine();
    // A null machine is caught here and gets the caption in the current language, so the fixed
    // "none" of describeMachine() does not appear in this list.
    return {
        {caption(HostText::Version), VELKARO_VERSION},
        {caption(HostText::Project), environment.fullPath("")},
        {caption(HostText::Panel), environment.journal().panel()},
        {caption(HostText::Machine),
         machine ? describeMachine(machine) : caption(HostText::NoMachine)},
        {caption(HostText::Line), lineState.empty() ? caption(HostText::NotShared) : lineState},
        {caption(HostText::AccessLevel), level},
        {caption(HostText::User), user.empty() ? caption(HostText::Nobody) : user},
    };
}

}  // namespace velkaro::app
