#pragma once
// What the page's two dialogs (the entry mask and the definition input) share in their
// property tables.

#include <string>

#include "base/variant.h"
#include "runtime/controls/control_core.h"
#include "runtime/controls/property_table.h"

namespace velkaro::runtime {

// Registers Aktiv, and Ziel as the script name of the target ("" for none).
template <class Dialog>
void addDialogProperties(PropertyTable& table, Dialog& dialog) {
    table.add(
        "Aktiv", [&dialog] { return Variant(dialog.aktiv()); },
        [&dialog](const Variant& v) { dialog.setAktiv(v.toBoolean()); });
    table.add("Ziel", [&dialog] {
        const ControlCore* target = coreOf(dialog.ziel());
        return Variant(target != nullptr ? target->scriptName() : std::string());
    });
}

}  // namespace velkaro::runtime
