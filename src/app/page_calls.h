#pragma once
// Calls of the component's public methods and assignments of its public properties, as a
// host page's code makes them ("Velkaro.FußzeileFreigabe false", "Velkaro.Rahmen 0 2235
// 19200 13695").

#include <string>
#include <vector>

#include "app/panel_host.h"
#include "base/variant.h"

namespace velkaro::app {

// Throws std::runtime_error for an unknown member or arguments that do not fit it.
void callMember(PanelHost& host, const std::string& member, const std::vector<Variant>& args);

}  // namespace velkaro::app
