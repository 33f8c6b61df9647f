// SPDX-License-Identifier: MIT
#pragma once
// What the page's two dialogs (the entry mask and the definition input) share in their
// property tables.

#include <string>

#include "base/registry.h"
#include "base/variant.h"
#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

// Registers Aktiv, and Ziel as the script name of the target ("" for none).
template <class Dialog>
void addDialogProperties(Registry& table, Dialog& dialog) {
    table.add(
        "Aktiv", Kind::Number, [&dialog] { return Variant(dialog.aktiv()); },
        [&dialog](const Variant& v) { dialog.setAktiv(v.toBoolean()); });
    table.add("Ziel", Kind::Text, [&dialog] {
        const ControlCore* target = coreOf(dialog.ziel());
        return Variant(target != nullptr ? target->scriptName() : std::string());
    });
}

}  // namespace velkaro::runtime
