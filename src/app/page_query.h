#pragma once
// What scripts read of the page and how they touch it, by the names of the page's
// composition: "Sollwert(8).Value", "Velkaro.Geaendert", "Selection.Fahne(2).Visible",
// "Component.FaktorX", "Fußzeile.Taste(10)".

#include <string>
#include <vector>

#include "app/panel_host.h"
#include "runtime/environment.h"

namespace velkaro::app {

// The printed value of CONTROL.PROPERTY. Throws std::runtime_error naming what is unknown.
std::string query(PanelHost& host, runtime::Environment& environment, const std::string& path);

// The operator touches a control. Throws std::runtime_error for an unknown control.
void click(PanelHost& host, const std::string& control);

// The drawing operations on a control's surface since the last call.
std::vector<std::string> drawing(PanelHost& host, const std::string& control);

}  // namespace velkaro::app
