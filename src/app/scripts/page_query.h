// SPDX-License-Identifier: MIT
#pragma once
// What scripts read of the page, call on it and touch, by the names of the page's
// composition and the names the component registers: "Sollwert(8).Value",
// "Velkaro.Geaendert", "Flag.Phase", "Selection.Fahne(2).Visible", "Component.FaktorX",
// "Fußzeile.Taste(10)".

#include <string>
#include <vector>

#include "app/hosting/panel_host.h"
#include "base/variant.h"
#include "runtime/assembly/environment.h"

namespace velkaro::app {

// The site path of a control name, as the page driver finds it: the page itself is "".
std::string sitePath(const std::string& control);

// The printed value of CONTROL.PROPERTY. Throws std::runtime_error naming what is unknown.
std::string query(PanelHost& host, runtime::Environment& environment, const std::string& path);

// Calls a public member of one of the component's controls, or assigns a public property
// through it, as a host page's code does ("Velkaro.FußzeileFreigabe", "Selection.Rahmen").
// Throws std::runtime_error for an unknown member or arguments that do not fit it.
void callMember(PanelHost& host, const std::string& member, const std::vector<Variant>& args);

// The operator touches a control. Throws std::runtime_error for an unknown control.
void click(PanelHost& host, const std::string& control);

// The drawing operations on a control's surface since the last call.
std::vector<std::string> drawing(PanelHost& host, const std::string& control);

}  // namespace velkaro::app
