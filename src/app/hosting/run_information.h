// SPDX-License-Identifier: MIT
#pragma once
// What the host tells of the run: the machine's state in one line, and the lines of the
// information view (footer key 9).

#include <functional>
#include <string>

#include "runtime/assembly/environment.h"
#include "runtime/widgets/information_view.h"

namespace velkaro::app {

// "DEVICE | STATE | LAST ERROR", the state with its reason when unreachable; "none"
// without a machine.
std::string describeMachine(const runtime::machine::Machine* machine);

// The program's version, the project, the panel's identity, the machine, the line of
// panels (`lineState`, "" when the project shares no definitions), the access level as the
// page reads it and the user logged in, each with its caption in the current language.
runtime::InformationView::Lines informationLines(runtime::Environment& environment,
                                                 const std::string& lineState);

}  // namespace velkaro::app
