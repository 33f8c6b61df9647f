// SPDX-License-Identifier: MIT
#pragma once
// A copy of the demo project made a panel of the line: [Fleet] with the broker, machine
// type TX400 and the panel's identity, and further lines of the section.

#include <string>

#include "../page/panel_run.h"

namespace velkaro::testing {

inline const DemoProjectCopy& joinLine(const DemoProjectCopy& demo, const std::string& broker,
                                       const std::string& panel, const std::string& extra = "") {
    const auto ini = demo.project() / "velkaro-project.ini";
    writeFile(ini, readFile(ini) + "\n[Fleet]\nBroker=" + broker +
                       "\nMachineType=TX400\nPanel=" + panel + "\n" + extra);
    return demo;
}

// The engineer at level 5 gives the switch "jump to new faults" (item 12, definition
// "sprungfehler", absolute range 0 to 1, level 3 in the demo) the level `pass`.
inline std::string editPass(int pass) {
    return "create\nshow\nclick Fußzeile.Taste(4)\nclick Schalter(12)\ndefinition " +
           std::to_string(pass) + "\ndefinition-close\n";
}

}  // namespace velkaro::testing
