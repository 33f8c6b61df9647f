// SPDX-License-Identifier: MIT
#include "app/desk/desk_settings.h"

#include <array>
#include <string_view>

namespace velkaro::app {

namespace {

using enum DeskEditor;
using enum ReadAt;

// Holds the table of settings and the one route by which they are read and written. The table's
// order is the order of the rows made from it. Access protection goes to the project service,
// while the other names go to the process variables, so both functions branch on it first.
constexpr std::array kSettings{
    DeskSetting{"Ch-1.intern<.passwort>", "Access level", VarType::Integer, Level, Creation},
    DeskSetting{kAccessProtection, "Access protection", VarType::Boolean, Switch, Creation},
    DeskSetting{"Ch-1.intern<.aktuelle_maschine>", "Machine", VarType::Integer, Number, Creation},
    DeskSetting{"parameter<.aufloesung>", "Width", VarType::Integer, Width, Creation},
    DeskSetting{"parameter<.liniendisplay>", "Line display", VarType::Boolean, Switch, Creation},
    DeskSetting{"parameter<.uhrzeiteingabe>", "Date and time entry", VarType::Boolean, Switch,
                Creation},
    DeskSetting{"Ch-1.param_client<.sprache>", "Display language", VarType::Integer, Language,
                Showing},
    DeskSetting{"Ch-1.param_client<.hsprache>", "Header language", VarType::Integer, Language,
                Showing},
    DeskSetting{"Ch-1.int_linie<.li_b_sprung>", "Jump to new", VarType::Integer, JumpBits, Showing},
};

// Compares the text, not the pointer, so an equal name from elsewhere matches too.
bool isAccessProtection(const DeskSetting& setting) {
    return std::string_view(setting.name) == kAccessProtection;
}

// Whatever is not Boolean becomes an Integer; a further type in the table needs a case here.
Variant asType(const Variant& value, VarType type) {
    return type == VarType::Boolean ? Variant(value.toBoolean()) : Variant(value.toInteger());
}

}  // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const DeskSetting> deskSettings() {
    return kSettings;
}

Variant readDeskSetting(runtime::Environment& environment, const DeskSetting& setting) {
    if (isAccessProtection(setting)) return environment.services().project->accessProtection();
    return environment.processVariables().read(setting.name);
}

void writeDeskSetting(runtime::Environment& environment, const DeskSetting& setting,
                      const Variant& value) {
    // Converted before the branch, so a value that does not convert throws with nothing written.
    const Variant typed = asType(value, setting.type);
    if (isAccessProtection(setting)) {
        environment.setAccessProtection(typed.toBoolean());
        return;
    }
    environment.processVariables().set(setting.name, typed);
}

}  // namespace velkaro::app
