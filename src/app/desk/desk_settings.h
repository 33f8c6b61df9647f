// SPDX-License-Identifier: MIT
#pragma once
// What the page reads that the desk preview shows and edits: the process variables that
// the page reads at its creation or its showing (docs/process-variables.md) and the
// project's access protection. One row each; the dock makes its editors from this table
// alone.

#include <span>

#include "base/variant.h"
#include "runtime/assembly/environment.h"

namespace velkaro::app {

enum class DeskEditor {
    Level,     // the access level, 0 to 5
    Number,    // a whole number from 0 (the machine)
    Width,     // 800, 1024 or 1280
    Switch,    // on or off
    Language,  // a locale number, offered from the page's languages
    JumpBits,  // bit 0 jumps to new faults, bit 1 to new warnings
};

// When the page reads the setting: a change shows once the page is created again, or
// shown again.
enum class ReadAt { Creation, Showing };

struct DeskSetting {
    const char* name;   // the process variable, or kAccessProtection
    const char* label;  // the dock's caption
    VarType type;
    DeskEditor editor;
    ReadAt readAt;
};

// The project service's access protection, which is no process variable.
inline constexpr const char* kAccessProtection = "access protection";

std::span<const DeskSetting> deskSettings();

// The value as the page would read it now. Throws Failure when it cannot be read (never
// written, or the machine's value is unreadable).
Variant readDeskSetting(runtime::Environment& environment, const DeskSetting& setting);
// Writes `value`, converted to the setting's type, as the machine would: through the
// runtime's process-variable service (to the machine for a bound variable, not retained
// and not journaled, since the page did not change it), or into the project service.
// Throws the conversion's or the machine's Failure.
void writeDeskSetting(runtime::Environment& environment, const DeskSetting& setting,
                      const Variant& value);

}  // namespace velkaro::app
